#include "shell/OturumAcilisi.h"

#include "fixtures/GeciciKlasor.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace nuvra {
namespace {

// The entry for programs in awkward places: quoted and escaped as desktop entries demand, and accepted by
// the desktop's own validator.
TEST(OturumAcilisi, TheEntryQuotesTheProgramAndValidates) {
    const struct {
        const char* Program;
        bool Gizli;
        const char* Exec;
    } durumlar[] = {
        {"/usr/bin/nuvra", false, "Exec=/usr/bin/nuvra\n"},
        {"/usr/bin/nuvra", true, "Exec=/usr/bin/nuvra --gizli\n"},
        {"/home/a b/Nuvra", true, "Exec=\"/home/a b/Nuvra\" --gizli\n"},
        {"/opt/$x/`y`/N\"a", false, "Exec=\"/opt/\\\\$x/\\\\`y\\\\`/N\\\\\"a\"\n"},
        {"/opt/100%/Nuvra", false, "Exec=/opt/100%%/Nuvra\n"},
    };
    test::TGeciciKlasor k;
    for (const auto& d : durumlar) {
        const QString metin = OturumAcilisiGirdisi(QString::fromUtf8(d.Program), d.Gizli);
        EXPECT_TRUE(metin.contains(QString::fromUtf8(d.Exec))) << metin.toStdString();
        EXPECT_TRUE(metin.contains(QStringLiteral("\nIcon=com.nuvrabiz.Nuvra\n")));
        const QString yol = k.Yaz(QStringLiteral("com.nuvrabiz.Nuvra.desktop"), metin.toUtf8());
        QProcess v;
        v.start(QStringLiteral("desktop-file-validate"), {yol});
        ASSERT_TRUE(v.waitForFinished(30000));
        EXPECT_EQ(v.exitCode(), 0) << d.Program << ": " << v.readAll().constData();
    }
}

} // namespace
} // namespace nuvra
