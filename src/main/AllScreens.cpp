#include "AllScreens.h"

#include "AccountScreens.h"
#include "AppScreens.h"

#include "CommunityQuestionsScreens.h"
#include "CommunityPostsScreens.h"
#include "CommunitySharedScreens.h"
#include "LearningScreens.h"
#include "Storyboard.h"

// Each library with screens adds its registration function here (and its
// target to KW_SCREEN_LIBRARIES in CMakeLists.txt).
void registerAllScreens()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAppScreens();
    registerAccountScreens();
    registerLearningScreens();
    registerCommunitySharedScreens();
    registerCommunityPostsScreens();
    registerCommunityQuestionsScreens();
}
