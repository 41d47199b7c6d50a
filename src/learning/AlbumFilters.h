#pragma once
#include "LKDiandufenleiTableView.h"
#include "LKModels.h"
#include "LearningLists.h"

#include <QJsonArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// The three filters of an album list (textbook albums: grade, subject,
// publisher; composition albums: grade, version, volume), by tag 0, 1, 2: the
// albums of the last answer, the choices each filter offers (the values that
// occur among them, named by a lookup list), the id chosen for each (none until
// the pupil chooses; kept across answers), and the albums that pass all three.
template <class M>
class AlbumFilters
{
public:
    using Field = std::function<QString(const M &)>;
    using Lookup = std::function<std::optional<QJsonArray>()>;

    AlbumFilters(std::array<Field, 3> fields, std::array<Lookup, 3> lookups)
        : m_fields(std::move(fields)), m_lookups(std::move(lookups))
    {
    }

    // A new answer: every album, and each filter's choices made anew.
    void setAlbums(const LKList<M> &albums)
    {
        m_all = albums;
        for (int tag = 0; tag < 3; ++tag) {
            QStringList ids;
            for (const auto &a : albums)
                if (a)
                    ids << m_fields[tag](*a);
            m_choices[tag] = LearningLists::choicesFor(ids, m_lookups[tag]());
        }
    }
    const LKList<M> &all() const { return m_all; }
    QJsonArray choices(int tag) const { return validTag(tag) ? m_choices[tag] : QJsonArray(); }
    QString chosen(int tag) const { return validTag(tag) ? m_chosen[tag] : QString(); }
    // The chooser's answer; another tag changes nothing.
    void choose(int tag, const QString &id)
    {
        if (validTag(tag))
            m_chosen[tag] = id;
    }
    // The albums of the last answer, in its order, that pass every filter.
    LKList<M> shown() const
    {
        LKList<M> out;
        for (const auto &a : m_all) {
            bool pass = bool(a);
            for (int tag = 0; pass && tag < 3; ++tag)
                pass = LearningLists::passes(m_chosen[tag], m_fields[tag](*a));
            if (pass)
                out << a;
        }
        return out;
    }
    // Opens the shared chooser with a filter's choices and chosen id (an unknown
    // tag: no choices, nothing chosen), the delegate told of the choice.
    void openChooser(int tag, QObject *delegate) const
    {
        LKDiandufenleiTableView *chooser = LKDiandufenleiTableView::shareTableViewWithdata(choices(tag), chosen(tag), tag);
        chooser->setDelegate(delegate);
        chooser->show();
    }

private:
    static bool validTag(int tag) { return tag >= 0 && tag < 3; }
    std::array<Field, 3> m_fields;
    std::array<Lookup, 3> m_lookups;
    LKList<M> m_all;
    std::array<QJsonArray, 3> m_choices;
    std::array<QString, 3> m_chosen;  // null: nothing chosen
};
