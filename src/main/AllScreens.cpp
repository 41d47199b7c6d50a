#include "AllScreens.h"

#include "AppScreens.h"

#include "LearningScreens.h"
#include "Storyboard.h"

// Each library with screens adds its registration function here, e.g.
//   #include "LearningScreens.h"   ...   registerLearningScreens();
void registerAllScreens()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAppScreens();
    registerLearningScreens();
}
