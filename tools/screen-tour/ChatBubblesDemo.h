#pragma once
#include "ChatModel.h"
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
    Q_PROPERTY(ChatModel *chatmodel READ chatmodel CONSTANT)
public:
    explicit ChatBubblesDemo(QObject *parent = nullptr);
    ChatModel *chatmodel() const { return m_chatmodel; }
    // Fills the bubbles; pictures come from serverBase's /static/.
    void fill(const QString &serverBase);
    void viewDidLoad() override;

private:
    ChatModel *m_chatmodel;
};
