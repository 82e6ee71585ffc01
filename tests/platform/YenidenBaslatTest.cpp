// The delayed self-restart for real: a small script stands in for the program and writes down how it was
// started. Its folder and name hold spaces, quotes and a dollar sign, which a path pasted into shell text
// would not survive.

#include "platform/YenidenBaslat.h"

#include "fixtures/GeciciKlasor.h"
#include "fixtures/QtUygulamasi.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace nuvra::test {
namespace {

TEST(YenidenBaslat, StartsTheProgramWithoutArgumentsInItsOwnFolder) {
    QtUygulamasi::Hazirla();
    TGeciciKlasor klasor;
    const QString kayit = klasor.Yol("kayit.txt");
    const QString programKlasoru = klasor.Yol(u"Nuvra 'kurulu' $HOME"_s);
    ASSERT_TRUE(QDir().mkpath(programKlasoru));
    const QString program = programKlasoru + u"/Nu\"vra; touch yok"_s;
    // The stand-in writes its arguments and working directory, then renames the file into place, so that the
    // test never reads half of it.
    const QByteArray betik = "#!/bin/sh\n"
                             "printf 'argc=%s\\ncwd=%s\\n' \"$#\" \"$(pwd)\" > '" +
                             kayit.toUtf8() + ".tmp'\nmv '" + kayit.toUtf8() + ".tmp' '" + kayit.toUtf8() +
                             "'\n";
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(betik);
    f.close();
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    ASSERT_TRUE(platform::GecikmeliYenidenBaslat(program));
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return QFile::exists(kayit); }, std::chrono::seconds(30)));
    QFile k(kayit);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(k.readAll()), u"argc=0\ncwd="_s + programKlasoru + u"\n"_s);
    EXPECT_FALSE(QFile::exists(programKlasoru + u"/yok"_s));
}

TEST(YenidenBaslat, ARelativeOrEmptyPathIsRefused) {
    EXPECT_FALSE(platform::GecikmeliYenidenBaslat(QString()));
    EXPECT_FALSE(platform::GecikmeliYenidenBaslat(u"Nuvra"_s));
}

} // namespace
} // namespace nuvra::test
