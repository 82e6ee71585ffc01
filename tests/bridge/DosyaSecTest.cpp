// The file picker: the dialog behind its seam answers with a path (or a cancel), the page gets the file as
// a data URI through the reply channel.

#include "bridge/MimeTuru.h"
#include "fixtures/GeciciKlasor.h"
#include "fixtures/KopruOrtami.h"
#include "platform/DosyaSecici.h"

#include <unistd.h>

namespace nuvra::test {
namespace {

// The picker is replaced by a lambda that notes each question as "title | filter" in FSorular and
// answers with FCevap. An empty FCevap plays the user's cancel, and any other value is the chosen
// path, whether or not a file exists there.
class DosyaSec : public KopruOrtami {
protected:
    void SetUp() override {
        KopruOrtami::SetUp();
        // The previous picker is kept for TearDown, since this lambda refers to the fixture and
        // must not stay installed after it.
        FOnceki = platform::DosyaSeciciAyarla([this](const QString& ABaslik, const QString& AFiltre) {
            FSorular << ABaslik + QStringLiteral(" | ") + AFiltre;
            return FCevap;
        });
    }
    void TearDown() override {
        platform::DosyaSeciciAyarla(std::move(FOnceki));
        KopruOrtami::TearDown();
    }
    platform::TDosyaSecici FOnceki;
    QStringList FSorular;
    QString FCevap;
    TGeciciKlasor FKlasor;
};

TEST_F(DosyaSec, PickedFileReachesThePageAsDataUriWithMembersInOrder) {
    // Four binary bytes plus the six characters of " resim" make the 10 bytes that the reply must
    // report as boyut. The bytes are not valid UTF-8, so a detour through text would change the
    // base64.
    const QByteArray veri("\xFF\xD8\xFF\xE0 resim", 10);
    FCevap = FKlasor.Yaz("Tatil FOTO.JPG", veri);
    FKopru.dosyaSec(QStringLiteral("cb1"));
    EXPECT_EQ(
        FSorular,
        QStringList{"Paylasilacak dosyayi sec | Tum dosyalar (*);;"
                    "Resimler (*.jpg *.jpeg *.jfif *.png *.gif *.webp);;Videolar (*.mp4 *.mov *.webm)"});
    // The whole reply is compared as one string, so the order of the members is checked along with
    // their values. The name keeps its case although the type comes from the lower-cased
    // extension.
    EXPECT_EQ(FPencere.Cagrilar,
              QStringList{"JSCevapGonder cb1 {\"ok\":true,\"dataUri\":\"data:image/jpeg;base64," +
                          QString::fromLatin1(veri.toBase64()) +
                          "\",\"ad\":\"Tatil FOTO.JPG\",\"tip\":\"image/jpeg\",\"boyut\":10}"});
    EXPECT_EQ(
        Satirlar(),
        QStringList({"INFO - [JS-NATIVE-OT156] dosyaSec cb=cb1",
                     "INFO - [OT394j-MASAUSTU-DOSYA] cb=cb1 ad=Tatil FOTO.JPG mime=image/jpeg boyut=10"}));

    FPencere.Cagrilar.clear();
    // Quotes in a file name must be escaped, or they would end the JSON string early. The
    // extension has no known type and falls back to application/octet-stream, and the three bytes
    // "abc" become YWJj.
    FCevap = FKlasor.Yaz("ses \"kaydi\".heic", "abc");
    FKopru.dosyaSec(QStringLiteral("cb2"));
    EXPECT_EQ(
        FPencere.Cagrilar,
        QStringList{R"(JSCevapGonder cb2 {"ok":true,"dataUri":"data:application/octet-stream;base64,YWJj",)"
                    R"("ad":"ses \"kaydi\".heic","tip":"application/octet-stream","boyut":3})"});
}

TEST_F(DosyaSec, CancelMissingAndUnreadableFilesGetTheirReplies) {
    FCevap.clear();
    FKopru.dosyaSec(QStringLiteral("c1"));
    FCevap = FKlasor.Yol("yok.png");
    FKopru.dosyaSec(QStringLiteral("c2"));
    // Without an argument this is the folder itself: a path that exists but is not a file gets the
    // same "dosya yok" reply as a missing one.
    FCevap = FKlasor.Yol();
    FKopru.dosyaSec(QStringLiteral("c3"));
    EXPECT_EQ(FPencere.Cagrilar, QStringList({R"(JSCevapGonder c1 {"ok":false,"hata":"iptal"})",
                                              R"(JSCevapGonder c2 {"ok":false,"hata":"dosya yok"})",
                                              R"(JSCevapGonder c3 {"ok":false,"hata":"dosya yok"})"}));
    if (::geteuid() == 0)
        return; // root reads every file: the unreadable case cannot be made here
    FPencere.Cagrilar.clear();
    FCevap = FKlasor.Yaz("kapali.png", "x");
    // With every permission bit removed the file still exists, so the failure comes from reading
    // it and not from the existence check. The test compares only the fixed start of the reply, as
    // an error text follows it.
    QFile::setPermissions(FCevap, QFileDevice::Permissions());
    FKopru.dosyaSec(QStringLiteral("c4"));
    ASSERT_EQ(FPencere.Cagrilar.size(), 1);
    EXPECT_TRUE(FPencere.Cagrilar[0].startsWith(R"(JSCevapGonder c4 {"ok":false,"hata":"masaustu: )"));
    EXPECT_EQ(Say("[OT394j-MASAUSTU-DOSYA] hata: "), 1);
}

TEST_F(DosyaSec, WithoutWindowOrCallbackIdNoDialogIsShown) {
    FCevap = FKlasor.Yaz("a.png", "x");
    // The empty callback id and the missing window are tried separately. Both must stop the call
    // before the picker is asked, which is why FSorular stays empty and the same log line is
    // counted twice.
    FKopru.dosyaSec(QString());
    AnaPencereAyarla(nullptr);
    FKopru.dosyaSec(QStringLiteral("c1"));
    // The window pointer is shared state outside this object, so it is set back before the test
    // ends.
    AnaPencereAyarla(&FPencere);
    EXPECT_TRUE(FSorular.isEmpty());
    EXPECT_TRUE(FPencere.Cagrilar.isEmpty());
    EXPECT_EQ(Say("[JS-NATIVE-OT156] dosyaSec - webform veya cb yok"), 2);
}

TEST(MimeTuru, ChosenByTheLowerCasedExtension) {
    const struct {
        const char* Ad;
        const char* Mime;
    } durumlar[] = {
        {"a.jpg", "image/jpeg"},
        {"a.JPEG", "image/jpeg"},
        {"a.jfif", "image/jpeg"},
        {"a.Png", "image/png"},
        {"a.gif", "image/gif"},
        {"a.webp", "image/webp"},
        {"a.mp4", "video/mp4"},
        {"a.MOV", "video/quicktime"},
        {"a.webm", "video/webm"},
        {"a.pdf", "application/pdf"},
        {"a.mp3", "audio/mpeg"},
        {"a.m4a", "audio/mp4"},
        {"a.heic", "application/octet-stream"},
        {"jpg", "application/octet-stream"},
        {"klasor.jpg/dosya", "application/octet-stream"},
        {"a.jpg.exe", "application/octet-stream"},
        {".png", "image/png"},
    };
    // Only the text after the last dot of the last path component counts. "klasor.jpg/dosya"
    // therefore has no extension, "a.jpg.exe" is judged by exe, and ".png" counts as an extension
    // even with nothing before the dot.
    for (const auto& d : durumlar)
        EXPECT_EQ(UzantiMimeTuru(QString::fromUtf8(d.Ad)), QString::fromUtf8(d.Mime)) << d.Ad;
}

} // namespace
} // namespace nuvra::test
