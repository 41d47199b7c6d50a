#pragma once
#include "LKWebView.h"
#include "ViewController.h"

#include <QString>


// The agreement page ("用户协议"): the built-in registration agreement in a
// web view, as an HTML text with no base address. Nothing else happens here.
class LKXYViewController : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens come from the storyboard")
    Q_PROPERTY(LKWebView *webView READ webView CONSTANT)
public:
    explicit LKXYViewController(QObject *parent = nullptr);
    LKWebView *webView() const { return m_webView; }
    void viewDidLoad() override;

    // The registration agreement, a fixed HTML text.
    static QString agreementHtml();

private:
    LKWebView *m_webView;
};
