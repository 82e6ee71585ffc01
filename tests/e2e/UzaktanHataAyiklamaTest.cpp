// The real program with remote debugging configured: Chromium's DevTools answer on the configured loopback
// port under the engine the program runs on (the default engine by default, Chromium with
// NUVRA_UCAUC_MOTORU=cef), and the start says once that every local user can read the views through it.

#include "devserver/Httplib.h"
#include "fixtures/AltSurec.h"
#include "fixtures/MotorTesti.h"
#include "fixtures/ProgramOturumu.h"
#include "fixtures/SanalMasaustu.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace nuvra::test {
namespace {

TEST(UzaktanHataAyiklama, AConfiguredPortIsServedOnLoopbackAndWarnedAbout) {
    TSanalMasaustu m(/*APencereYoneticisi=*/false);
    ASSERT_TRUE(m.Hazir()) << m.Hata().toStdString();
    TProgramOturumu p(m);
    ASSERT_TRUE(p.Hazir()) << p.Hata().toStdString();
    const int port = KapaliPort();
    ASSERT_GT(port, 0);
    p.MotorAyariEkle("devtools_port=" + QByteArray::number(port) + "\n");
    ASSERT_TRUE(p.Baslat()) << p.Hata().toStdString();

    httplib::Client istemci("127.0.0.1", port);
    istemci.set_connection_timeout(2);
    istemci.set_read_timeout(5);
    std::string govde;
    ASSERT_TRUE(KosulBekle(
        [&] {
            const auto yanit = istemci.Get("/json/version");
            if (!yanit || yanit->status != 200)
                return false;
            govde = yanit->body;
            return true;
        },
        60s))
        << "nothing answers on 127.0.0.1:" << port << "\n"
        << p.LogSonu();
    EXPECT_NE(govde.find("\"Browser\""), std::string::npos) << govde;
    EXPECT_NE(govde.find("webSocketDebuggerUrl"), std::string::npos) << govde;

    const QStringList uyarilar = p.Satirlar().filter(u"[OT321A1d] UYARI: devtools_port="_s);
    ASSERT_EQ(uyarilar.size(), 1) << p.LogSonu();
    EXPECT_TRUE(uyarilar[0].contains(u"127.0.0.1:"_s + QString::number(port) + u" uzerinden okuyabilir"_s))
        << uyarilar[0].toStdString();
    EXPECT_EQ(p.Kapat(), 0) << p.LogSonu();
}

} // namespace
} // namespace nuvra::test
