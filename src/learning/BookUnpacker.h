#pragma once
#include <QByteArray>
#include <QString>

// Unpacks a password-protected book package (traditional PKWARE encryption) into a
// folder. The entries go first into a temporary folder beside the destination, which
// is renamed into place only when every entry was written and checked, so an
// interrupted or refused unpack never leaves a book folder behind. A package with any
// entry that would land outside the folder (absolute path, "..", drive letter,
// backslash, symbolic link) is refused whole.
namespace BookUnpacker {
bool unpack(const QString &packagePath, const QString &destination, const QByteArray &password,
            QString *error = nullptr);
// Whether an entry name stays inside the folder it is unpacked into.
bool isSafeEntryName(const QString &name);
}
