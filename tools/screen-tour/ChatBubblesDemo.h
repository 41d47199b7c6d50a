#pragma once
#include "ChatPagedList.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// Demonstration for the tour (not in the application): the chat bubbles of an
// answer discussion, text and picture bubbles on both sides with time lines
// (the senders' and the bubbles' pictures from the sample server).
class ChatBubblesDemo : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
    Q_PROPERTY(ChatPagedList *list READ list CONSTANT)
public:
    explicit ChatBubblesDemo(QObject *parent = nullptr);
    ChatPagedList *list() const { return m_list; }
    ChatModel *chatmodel() const { return m_list->chatmodel(); }
    // Fills the bubbles; pictures come from serverBase's /static/.
    void fill(const QString &serverBase);
    void viewDidLoad() override;

private:
    ChatPagedList *m_list;  // without a request: its pull-down ends at once
};
