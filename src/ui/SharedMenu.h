#pragma once

// The one instance of a menu the whole run shares (the sort menu, the category
// chooser, the grade and subject picker): made at its first use, and made anew
// after forgetShared(), so that each test case starts from a fresh menu. A menu
// class derives from it and lets it call its private constructor:
//
//   class LKPaixuTableView : public QObject, public SharedMenu<LKPaixuTableView>
//   {
//       ...
//   private:
//       friend class SharedMenu<LKPaixuTableView>;
//       LKPaixuTableView();
//   };
//
//   LKPaixuTableView::shared()->show();
template <class Menu>
class SharedMenu
{
public:
    static Menu *shared()
    {
        if (!s_shared)
            s_shared = new Menu;
        return s_shared;
    }
    // Deletes the shared menu; the next shared() makes a new one.
    static void forgetShared()
    {
        delete s_shared;
        s_shared = nullptr;
    }

protected:
    SharedMenu() = default;
    ~SharedMenu() = default;

private:
    static inline Menu *s_shared = nullptr;
};
