/*
 * Runs every library's screen registration once per process, in a fixed order that starts with the
 * app shell's.
 */
#include "AllScreens.h"

#include "AccountScreens.h"
#include "AppScreens.h"

#include "CommunityMeScreens.h"
#include "CommunityExchangeScreens.h"
#include "CommunityFriendsScreens.h"
#include "CommunityMessagesScreens.h"
#include "CommunityNewsScreens.h"
#include "CommunityQuestionsScreens.h"
#include "CommunityPostsScreens.h"
#include "CommunitySharedScreens.h"
#include "LearningScreens.h"
#include "ReaderScreens.h"
#include "Storyboard.h"

// Each library with screens adds its registration function here (and its
// target to KW_SCREEN_LIBRARIES in CMakeLists.txt).
void registerAllScreens()
{
    // A second call returns at once, so no library registers its screens twice.
    static bool done = false;
    if (done)
        return;
    // Set before the calls, so a registration that calls back here does not start the list over.
    done = true;
    // The shell goes first, as the header requires; the libraries after it keep this listed order.
    registerAppScreens();
    registerAccountScreens();
    registerReaderScreens();
    registerLearningScreens();
    registerCommunitySharedScreens();
    registerCommunityPostsScreens();
    registerCommunityQuestionsScreens();
    registerCommunityNewsScreens();
    registerCommunityFriendsScreens();
    registerCommunityMeScreens();
    registerCommunityMessagesScreens();
    registerCommunityExchangeScreens();
}
