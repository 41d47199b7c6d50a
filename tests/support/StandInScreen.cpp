#include "StandInScreen.h"

#include "AppScreens.h"
#include "LKColor.h"
#include "ScreenViews.h"

void qml_register_types_Kwendalor_TestSupport();

StandInScreen::StandInScreen(const QString &identifier, const QString &tabTitle)
    : m_identifier(identifier), m_tabTitle(tabTitle.isEmpty() ? identifier : tabTitle)
{
    setObjectName(identifier);
}

void StandInScreen::registerView()
{
    // A static initializer runs this lambda once per program, however often registerView is
    // called.
    static const bool once = [] {
        registerAppQmlTypes();
        qml_register_types_Kwendalor_TestSupport();
        ScreenViews::registerView(QString::fromLatin1(staticMetaObject.className()),
                                  QStringLiteral("Kwendalor/TestSupport"));
        return true;
    }();
    Q_UNUSED(once);
}

void StandInScreen::awakeFromNib()
{
    setTabbarItemImageName(m_tabTitle);
    LKViewController::awakeFromNib();
    setViewBackgroundColor(LKColor::systemBackgroundColor());
}
