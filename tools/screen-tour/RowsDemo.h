#pragma once
#include "LKKDLAPI.h"
#include "LKPagedList.h"
#include "ViewController.h"

#include <QtQml/qqmlregistration.h>

// Demonstration for the tour (not in the application) of rows of mixed kinds
// and of the swipe-to-delete row: the exchange feed's entries from the sample
// server ("app_init_post"), questions in the question card and picture posts
// in the post cell, each with its own height; the question rows swipe open on
// "删除" (the tour shows the first one open), the picture posts do not swipe.
// The button removes the row by its record, here without asking a server.
class RowsDemo : public ViewController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen tour")
    Q_PROPERTY(LKPagedList *list READ list CONSTANT)
public:
    explicit RowsDemo(QObject *parent = nullptr);
    LKPagedList *list() const { return m_list; }
    void viewDidLoad() override;
    // The delete button of row.
    Q_INVOKABLE void deleteRow(int row);

private:
    LKPagedListOf<LKKDLAPI::PostFeedEntry> *m_list;
};
