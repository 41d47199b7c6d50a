#include "LearningScreens.h"

#include "AppScreens.h"
#include "ContentViewController.h"
#include "PageAppViewController.h"
#include "ScreenLibrary.h"

void qml_register_types_Kwendalor_Learning();

namespace {
const ScreenLibrary &library()
{
    static const ScreenLibrary lib = ScreenLibrary("Kwendalor/Learning", qml_register_types_Kwendalor_Learning)
                                         .buildsOn(registerAppQmlTypes)
                                         .screen<PageAppViewController>()
                                         .screen<ContentViewController>()
                                         .view(QStringLiteral("LKMoviePlayerViewController"));
    return lib;
}
}

void registerLearningQmlTypes()
{
    library().registerQmlTypes();
}

void registerLearningScreens()
{
    library().registerScreens();
}
