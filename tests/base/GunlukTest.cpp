#include "base/Gunluk.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nuvra {
namespace {

std::vector<std::pair<gunluk::TSeviye, QString>> gYazilanlar;

void Topla(gunluk::TSeviye ASeviye, const QString& ASatir) {
    gYazilanlar.emplace_back(ASeviye, ASatir);
}

// This program links no logger: without a writer lines go nowhere; with one, each reaches it with its level.
TEST(Gunluk, YaziciyaSeviyesiyleUlasir) {
    gunluk::Uyari(QStringLiteral("kimse dinlemiyor"));
    gunluk::YaziciKur(&Topla);
    gunluk::Bilgi(QStringLiteral("b"));
    gunluk::Uyari(QStringLiteral("u"));
    gunluk::Hata(QStringLiteral("h"));
    gunluk::YaziciKur(nullptr);
    gunluk::Hata(QStringLiteral("yine kimse"));
    const std::vector<std::pair<gunluk::TSeviye, QString>> beklenen = {
        {gunluk::TSeviye::Bilgi, QStringLiteral("b")},
        {gunluk::TSeviye::Uyari, QStringLiteral("u")},
        {gunluk::TSeviye::Hata, QStringLiteral("h")}};
    EXPECT_EQ(gYazilanlar, beklenen);
}

} // namespace
} // namespace nuvra
