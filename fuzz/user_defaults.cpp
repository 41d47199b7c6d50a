// User defaults: the input is the user defaults' file as a run finds it, read by the
// store (the user record, the lookup lists and their lookups, read messages, the
// banner switches) and by the request envelope; every value read is written back
// and must read the same from the file again.
#include "FuzzSupport.h"

#include "LKKDLAPI.h"
#include "LKUtileClass.h"
#include "Platform.h"
#include "UserDefaults.h"

#include <QFile>
#include <QSettings>

namespace {
QString filePath;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::init(Fuzz::App::Core);
    filePath = Fuzz::workFolder() + QStringLiteral("/defaults.ini");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(filePath);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            Fuzz::fail("write the user defaults");
    }
    auto defaults = std::make_shared<UserDefaults>(filePath);
    Platform::setUserDefaults(defaults);

    LKUtileClass::userInformationExits();
    LKUtileClass::UserInformation();
    const QStringList ids{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("")};
    for (const QString &id : ids) {
        LKUtileClass::gradeWithId(id);
        LKUtileClass::subjectWithId(id);
        LKUtileClass::picWithId(id);
        LKUtileClass::pressWithId(id);
        LKUtileClass::article_gradeWithId(id);
        LKUtileClass::article_versionWithId(id);
        LKUtileClass::article_volumeWithId(id);
        LKUtileClass::topicWithTopicId(id);
        LKUtileClass::typeWithTypeId(id);
    }
    LKUtileClass::newsDic();
    LKUtileClass::videoDic();
    LKUtileClass::articleTopics();
    LKUtileClass::articleTypes();
    LKUtileClass::messageids();
    for (int kind = 0; kind <= 10; ++kind)
        LKUtileClass::topNotiGateAllows(kind);
    LKUtileClass::showTopNotiViewWithMessage({{"action", 5}});
    for (const LKKDLAPI::Binding binding : {LKKDLAPI::Binding::UserBound, LKKDLAPI::Binding::SignedInAuthor,
                                            LKKDLAPI::Binding::SignedInAuthorAndPassword})
        LKKDLAPI::envelope(LKKDLAPI::Call{QStringLiteral("ask_list"), LKKDLAPI::Manager::Json, binding, {}, {}, {}});

    // Written back as read, the values read the same from the file.
    QStringList keys = QSettings(filePath, QSettings::IniFormat).allKeys();
    keys = keys.mid(0, 64);
    QList<QJsonValue> values;
    for (const QString &key : std::as_const(keys))
        values << defaults->value(key);
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (!values.at(i).isUndefined())
            defaults->setValue(keys.at(i), values.at(i));
    defaults->sync();
    const UserDefaults again(filePath);
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (!values.at(i).isUndefined())
            FUZZ_CHECK(again.value(keys.at(i)) == values.at(i), keys.at(i));

    Platform::setUserDefaults(Fuzz::environment().defaults);
    Fuzz::settle();
    return 0;
}
