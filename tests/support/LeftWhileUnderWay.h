#pragma once
#include <QString>
#include <functional>

class ScreenHarness;
class ViewController;

// A screen with the reply bar, left while one of its requests is under way
// (its answer held by the server): once the screen has gone, the answer is let
// go and handled, and nothing of the screen is called back (in the sanitizer
// build a call into the freed screen fails the test), the bar keeps no
// delegate, a send from the bar sends nothing, and the navigation stack
// stands. A screen's test, one table row a request:
//
//   LeftWhileUnderWay::check(h, detail, {.action = "pic_reply_post",
//                                        .status = status,
//                                        .start = [&] { bar()->textViewDidChange("好"); bar()->sendMessage(); },
//                                        .barAction = "pic_reply_post"});
struct UnderWay {
    // The request left under way: its answer ({"state": 1, "result": "成功"},
    // with this status) is held here. Empty: the test holds its own (a picture
    // of the screen, by its path) and says when it is handled.
    QString action;
    int status = 200;
    // Sends the request (a pull-down, a send from the bar, a button).
    std::function<void()> start = {};
    // What the bar sends on the screen ("pic_reply_post").
    QString barAction;
    // True once the let-go answer has been handled; by default, once the
    // client has handled every request of action sent.
    std::function<bool()> handled = {};
};

namespace LeftWhileUnderWay {
// Opened screen, in the harness's selected tab: the check of u, failing the
// running test function where it does not hold.
void check(ScreenHarness &h, ViewController *screen, const UnderWay &u);
}
