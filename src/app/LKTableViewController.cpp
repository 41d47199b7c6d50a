/*
 * Only forwards the parent; all decoration comes from LKViewController.
 */
#include "LKTableViewController.h"

LKTableViewController::LKTableViewController(QObject *parent)
    : LKViewController(parent)
{
}
