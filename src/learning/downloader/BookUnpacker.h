#pragma once
#include <QByteArray>
#include <QString>

// Unpacks a password-protected book package (traditional PKWARE encryption) into a
// folder. The entries go first into a temporary folder beside the destination, which
// is renamed into place only when every entry was written and checked, so an
// interrupted or refused unpack never leaves a book folder behind. A package with any
// entry that would land outside the folder (absolute path, "..", drive letter,
// backslash, symbolic link) is refused whole, and so is one whose entries say they
// unpack to more bytes than the ceiling given or than the destination's file system
// has free; an entry that inflates past the size it says it has stops the unpack.
namespace BookUnpacker {
constexpr qint64 kDefaultLimitBytes = qint64(4096) * 1024 * 1024;
bool unpack(const QString &packagePath, const QString &destination, const QByteArray &password,
            QString *error = nullptr, qint64 limitBytes = kDefaultLimitBytes);
// Whether an entry name stays inside the folder it is unpacked into.
bool isSafeEntryName(const QString &name);
}
