/*
 * Checks a registry kept in two ini files, one for the local machine and one for the current user,
 * through reads, writes and deletes on temporary files. The fixture writes the machine file by
 * hand, with good and malformed entries, while the user file does not exist until a write creates
 * it. A read gives back a type and a result code together, and the cases look at both, since an
 * absent value and an unreadable file share the type and differ in the code. The last case turns
 * to the shared instance behind Kayit(), which follows the environment and can be swapped for
 * another object.
 */
#include "platform/Kayit.h"

#include "fixtures/GeciciKlasor.h"
#include "fixtures/OrtamKoru.h"
#include "platform/Klasorler.h"

#include <gtest/gtest.h>

using namespace nuvra::platform;
using nuvra::test::DosyaOku;
using nuvra::test::TGeciciKlasor;

namespace {

const QString kCefAnahtari = QStringLiteral("SOFTWARE\\NuvraX\\WebCalismaZamani");
const QString kBelgeKipi =
    QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION");

// The order of the members matters: the folder comes first because both paths are made from it,
// and the registry comes last because it takes both paths.
class KayitTest : public ::testing::Test {
protected:
    TGeciciKlasor FKlasor;
    // An entry is name=type:data, and "@" stands for the key's default value. The last three
    // before it are malformed on purpose: 12x is not a number, 4294967296 is 2^32 and so one more
    // than 32 bits hold, and 17 has no type.
    QString FMakine = FKlasor.Yaz("etc/kayit.ini", "[SOFTWARE\\NuvraX\\WebCalismaZamani]\n"
                                                   "Yol=sz:%NUVRA_KOK%\\cef\n"
                                                   "Surum=dword:3\n"
                                                   "Bozuk=dword:12x\n"
                                                   "Tasan=dword:4294967296\n"
                                                   "Turusuz=17\n"
                                                   "@=sz:varsayilan\n");
    QString FKullanici = FKlasor.Yol("home/.config/Nuvra/kayit.ini"); // not there yet
    TKayit FKayit{FMakine, FKullanici};
};

TEST_F(KayitTest, LocalMachineValuesAreReadWithTheirTypes) {
    const TKayitDegeri yol = FKayit.Oku(TKayitKoku::YerelMakine, kCefAnahtari, "Yol");
    EXPECT_EQ(yol.Kod, kKayitBasarili);
    EXPECT_EQ(yol.Tur, TKayitTuru::Metin);
    // The text comes back as stored: the %NUVRA_KOK% part is not expanded by the read, so that is
    // left to the caller.
    EXPECT_EQ(yol.Metin, "%NUVRA_KOK%\\cef");

    const TKayitDegeri surum = FKayit.Oku(TKayitKoku::YerelMakine, kCefAnahtari, "Surum");
    EXPECT_EQ(surum.Tur, TKayitTuru::Dword);
    EXPECT_EQ(surum.Dword, 3u);

    // A null name asks for the default value, the "@" line of the file.
    const TKayitDegeri varsayilan = FKayit.Oku(TKayitKoku::YerelMakine, kCefAnahtari, QString());
    EXPECT_EQ(varsayilan.Tur, TKayitTuru::Metin);
    EXPECT_EQ(varsayilan.Metin, "varsayilan");
}

TEST_F(KayitTest, KeyPathsAndValueNamesIgnoreCaseButNotTheSeparator) {
    EXPECT_EQ(FKayit.Oku(TKayitKoku::YerelMakine, "software\\nuvrax\\webcalismazamani", "yol").Tur,
              TKayitTuru::Metin);
    // The separator is part of the key's name. With slashes this is another key, which does not
    // exist.
    const TKayitDegeri egik = FKayit.Oku(TKayitKoku::YerelMakine, "SOFTWARE/NuvraX/WebCalismaZamani", "Yol");
    EXPECT_EQ(egik.Tur, TKayitTuru::Yok);
    EXPECT_EQ(egik.Kod, kKayitBulunamadi);
}

TEST_F(KayitTest, AValueOfAnotherTypeIsSeenAsSuch) {
    // A malformed entry is reported as Bilinmeyen and not as Yok, so a caller can tell a value
    // that is there but unusable from one that is missing.
    struct {
        const char* Ad;
        TKayitTuru Tur;
    } const durumlar[] = {{"Yol", TKayitTuru::Metin},          {"Surum", TKayitTuru::Dword},
                          {"Bozuk", TKayitTuru::Bilinmeyen},   {"Tasan", TKayitTuru::Bilinmeyen},
                          {"Turusuz", TKayitTuru::Bilinmeyen}, {"Yok", TKayitTuru::Yok}};
    for (const auto& d : durumlar)
        EXPECT_EQ(FKayit.Oku(TKayitKoku::YerelMakine, kCefAnahtari, d.Ad).Tur, d.Tur) << d.Ad;
}

TEST_F(KayitTest, MissingFilesReadAsAbsent) {
    const TKayitDegeri d = FKayit.Oku(TKayitKoku::GecerliKullanici, kBelgeKipi, "Nuvra");
    EXPECT_EQ(d.Tur, TKayitTuru::Yok);
    EXPECT_EQ(d.Kod, kKayitBulunamadi);
    // Neither file exists, and the machine side answers as the user side did above: a missing file
    // is an empty registry, not an error.
    TKayit hicbiri(FKlasor.Yol("yok1.ini"), FKlasor.Yol("yok2.ini"));
    EXPECT_EQ(hicbiri.Oku(TKayitKoku::YerelMakine, kCefAnahtari, "Yol").Kod, kKayitBulunamadi);
}

TEST_F(KayitTest, AnUnreadableFileIsAnErrorNotAnAbsence) {
    // A folder in the file's place exists but cannot be read as a file. Unlike taking away
    // permissions, this also works when the tests run as root.
    QDir().mkpath(FKlasor.Yol("klasor.ini"));
    TKayit k(FKlasor.Yol("klasor.ini"), FKullanici);
    const TKayitDegeri d = k.Oku(TKayitKoku::YerelMakine, kCefAnahtari, "Yol");
    // The type alone looks like an absent value; the code and the error text carry the difference.
    EXPECT_EQ(d.Tur, TKayitTuru::Yok);
    EXPECT_EQ(d.Kod, kKayitErisimYok);
    EXPECT_FALSE(d.Hata.isEmpty());
}

TEST_F(KayitTest, CurrentUserValuesRoundTripWithTheirTypes) {
    ASSERT_TRUE(FKayit.DwordYaz(TKayitKoku::GecerliKullanici, kBelgeKipi, "Nuvra", 11001).Basarili());
    // The largest value that fits, one below the Tasan entry that is refused on reading.
    ASSERT_TRUE(FKayit.DwordYaz(TKayitKoku::GecerliKullanici, kBelgeKipi, "Enbuyuk", 0xFFFFFFFFu).Basarili());
    // Texts that a careless ini writer would change: blanks at the ends, nothing at all, text that
    // looks like a typed number, and letters outside ASCII.
    const QString metinler[] = {QStringLiteral("  bosluk  "), QString(), QStringLiteral("dword:5"),
                                QStringLiteral("\u00c7al\u0131\u015fma")};
    int i = 0;
    for (const QString& m : metinler)
        ASSERT_TRUE(
            FKayit.MetinYaz(TKayitKoku::GecerliKullanici, kCefAnahtari, QStringLiteral("m%1").arg(i++), m)
                .Basarili());

    TKayit yeniden(FMakine, FKullanici); // a fresh instance reads the file, not a cache
    // Key and name are given in another case than they were written in, so the lookup in a file
    // made by the registry itself ignores case too.
    const TKayitDegeri kip = yeniden.Oku(TKayitKoku::GecerliKullanici, kBelgeKipi.toUpper(), "nuvra");
    EXPECT_EQ(kip.Tur, TKayitTuru::Dword);
    EXPECT_EQ(kip.Dword, 11001u);
    EXPECT_EQ(yeniden.Oku(TKayitKoku::GecerliKullanici, kBelgeKipi, "Enbuyuk").Dword, 0xFFFFFFFFu);
    i = 0;
    for (const QString& m : metinler) {
        const TKayitDegeri d =
            yeniden.Oku(TKayitKoku::GecerliKullanici, kCefAnahtari, QStringLiteral("m%1").arg(i++));
        EXPECT_EQ(d.Tur, TKayitTuru::Metin);
        // Qt treats a null and an empty QString as equal, so for the second text this shows that
        // it came back empty, not that it came back null.
        EXPECT_EQ(d.Metin, m);
    }
    // The user's values do not show through under the local machine.
    EXPECT_EQ(yeniden.Oku(TKayitKoku::YerelMakine, kCefAnahtari, "m0").Tur, TKayitTuru::Yok);

    // Rewriting changes the type; deleting removes the value only.
    ASSERT_TRUE(FKayit.MetinYaz(TKayitKoku::GecerliKullanici, kBelgeKipi, "Nuvra", "11001").Basarili());
    // Digits written as text stay text: the type comes from the call that wrote them, not from the
    // look of the data.
    EXPECT_EQ(FKayit.Oku(TKayitKoku::GecerliKullanici, kBelgeKipi, "Nuvra").Tur, TKayitTuru::Metin);
    EXPECT_TRUE(FKayit.Sil(TKayitKoku::GecerliKullanici, kBelgeKipi, "NUVRA").Basarili());
    EXPECT_EQ(FKayit.Oku(TKayitKoku::GecerliKullanici, kBelgeKipi, "Nuvra").Tur, TKayitTuru::Yok);
    // Deleting what is already gone reports "not found" instead of success.
    EXPECT_EQ(FKayit.Sil(TKayitKoku::GecerliKullanici, kBelgeKipi, "Nuvra").Kod, kKayitBulunamadi);
    EXPECT_EQ(FKayit.Oku(TKayitKoku::GecerliKullanici, kBelgeKipi, "Enbuyuk").Tur, TKayitTuru::Dword);
}

TEST_F(KayitTest, TheLocalMachineIsReadOnly) {
    // The bytes are compared at the end, so a refused call that still rewrote the file, even with
    // the same values, would show if it changed the layout.
    const QByteArray once = DosyaOku(FMakine);
    EXPECT_EQ(FKayit.DwordYaz(TKayitKoku::YerelMakine, kCefAnahtari, "Surum", 4).Kod, kKayitErisimYok);
    EXPECT_EQ(FKayit.MetinYaz(TKayitKoku::YerelMakine, kCefAnahtari, "Yol", "/x").Kod, kKayitErisimYok);
    EXPECT_EQ(FKayit.Sil(TKayitKoku::YerelMakine, kCefAnahtari, "Yol").Kod, kKayitErisimYok);
    EXPECT_EQ(DosyaOku(FMakine), once);
}

TEST_F(KayitTest, WhatCannotBeStoredOrWrittenIsRefused) {
    // An entry takes one line of the file, so a text with a line break is refused. The refusal
    // comes before anything is written: the user file is still not there afterwards.
    EXPECT_EQ(FKayit.MetinYaz(TKayitKoku::GecerliKullanici, kCefAnahtari, "Yol", "a\r\nb").Kod,
              kKayitGecersizDeger);
    EXPECT_FALSE(QFile::exists(FKullanici));

    // A plain file stands where a folder would be needed, so the path below it cannot be created
    // and the write has to fail.
    const QString dosya = FKlasor.Yaz("engel", "bir dosya");
    TKayit engelli(FMakine, dosya + "/Nuvra/kayit.ini");
    const TKayitSonucu s = engelli.DwordYaz(TKayitKoku::GecerliKullanici, kBelgeKipi, "Nuvra", 1);
    EXPECT_EQ(s.Kod, kKayitYazmaHatasi);
    EXPECT_FALSE(s.Hata.isEmpty());
}

TEST(KayitVarsayilan, FollowsTheRoamingFolderAndCanBeReplaced) {
    TGeciciKlasor klasor;
    const nuvra::test::TOrtamKoru koru({"XDG_CONFIG_HOME"});
    OrtamAyarla("XDG_CONFIG_HOME", klasor.Yol("config"));

    EXPECT_EQ(Kayit().MakineDosyasi(), "/etc/Nuvra/kayit.ini");
    // The user file follows XDG_CONFIG_HOME as set above, while the machine path stays fixed.
    EXPECT_EQ(Kayit().KullaniciDosyasi(), klasor.Yol("config") + "/Nuvra/kayit.ini");
    EXPECT_TRUE(Kayit().DwordYaz(TKayitKoku::GecerliKullanici, kBelgeKipi, "Nuvra", 11001).Basarili());
    // The folder did not exist before, so the write made the whole path.
    EXPECT_TRUE(QFile::exists(klasor.Yol("config/Nuvra/kayit.ini")));

    TKayit sahte(klasor.Yol("m.ini"), klasor.Yol("u.ini"));
    KayitAyarla(&sahte);
    EXPECT_EQ(&Kayit(), &sahte);
    // The shared pointer refers to a local object, as the address check above shows. It must be
    // taken back before sahte goes out of scope, or later users of Kayit() would reach a dead
    // object.
    KayitAyarla(nullptr);
    EXPECT_NE(&Kayit(), &sahte);
}

} // namespace
