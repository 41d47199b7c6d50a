/*
 * Shows the shared status-bar message: progress when the screen appears, any of three kinds
 * through show, and the bar hidden again as the screen goes.
 */
#include "StatusBarMessageDemo.h"

#include "LKColor.h"
#include "StatusBarMessageView.h"

void StatusBarMessageDemo::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("状态栏消息"));
    setViewBackgroundColor(LKColor::systemBackgroundColor());
}

void StatusBarMessageDemo::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    show(0);
}

void StatusBarMessageDemo::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    StatusBarMessageView::shared()->hide();
}

void StatusBarMessageDemo::show(int kind)
{
    StatusBarMessageView *bar = StatusBarMessageView::shared();
    // Any kind other than 1 or 2, negative values included, shows the progress text.
    if (kind == 1)
        bar->showSuccess(QStringLiteral("发布成功！"));
    else if (kind == 2)
        bar->showError(QStringLiteral("发帖失败！！"));
    else
        bar->showProgress(QStringLiteral("正在发送..."));
}
