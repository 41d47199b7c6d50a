#include "TourScreens.h"

#include "CatalogueMenusDemo.h"
#include "ImagePickerControllers.h"
#include "PhotoBrowser.h"
#include "QuestionPickerDemo.h"
#include "ScreenImagePicker.h"
#include "Storyboard.h"

void registerDemonstrationScreens(const TourContext &context)
{
    Storyboard &board = Storyboard::main();
    // Shared pieces whose own screens are the demonstration: made by a factory
    // over the sample pictures, shown by their views in the application's modules.
    // The photo library's chooser over the sample pictures, as the picture-post
    // composer opens it (up to nine).
    ScreenImagePicker::registerViews();
    const QString pictures = context.sourceDir.filePath(QStringLiteral("sample/static"));
    board.registerFactory(QStringLiteral("PhotoLibraryPickerController"),
                          [pictures] { return new PhotoLibraryPickerController(pictures, 9); });
    // The photo browser over the six sample picture posts' pictures, at the third.
    const QString base = context.serverBase + QStringLiteral("/static/");
    board.registerFactory(QStringLiteral("PhotoBrowser"), [base] {
        QList<PhotoBrowser::Picture> list;
        for (int i = 1; i <= 6; ++i)
            list.append({QUrl(base + QStringLiteral("pic%1.jpg").arg(i)),
                         QUrl(base + QStringLiteral("pic%1_min.jpg").arg(i))});
        return new PhotoBrowser(list, 2);
    });
    // The question list with its grade and subject picker up (its view is the list's own).
    board.registerFactory(QStringLiteral("LKgradesubjectView"), [] { return new QuestionPickerDemoViewController; });
    // The textbook album list with the shared chooser up, and with the sort menu up (its view is the list's own).
    board.registerFactory(QStringLiteral("LKDiandufenleiTableView"), [] { return new CatalogueMenusDemo(CatalogueMenusDemo::Chooser); });
    board.registerFactory(QStringLiteral("LKPaixuTableView"), [] { return new CatalogueMenusDemo(CatalogueMenusDemo::SortMenu); });
}
