#pragma once
#include "BookPackageBuilder.h"

// The package the download fuzz target's answers carry (all of it, or its rest after
// the bytes already on disk): a small zip that unpacks, the same in every run.
inline QByteArray downloadPackage()
{
    return BookPackageBuilder::storedZip({{QStringLiteral("1.dd"), QByteArray("page database")},
                                          {QStringLiteral(".0CC175B9C0F1B6A831C399E269772661"), QByteArray("media")}});
}
