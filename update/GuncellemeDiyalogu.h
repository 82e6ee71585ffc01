#pragma once
// The dialogs that ask for an update: a warning with the single button OK, and a question with Yes and No.
// Both are asynchronous: the call returns at once and the answer comes to the callback on the main thread.
// TQtGuncellemeDiyalogu shows real Qt message boxes; tests give a scripted seam.
//
// Thread rules: main thread only.

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace nuvra {

class IGuncellemeDiyalogu {
public:
    virtual ~IGuncellemeDiyalogu() = default;
    // AKapandi runs once, however the box is closed.
    virtual void Uyari(const QString& AMetin, std::function<void()> AKapandi) = 0;
    // AYanit(true) only for Yes.
    virtual void Onay(const QString& AMetin, std::function<void(bool AEvet)> AYanit) = 0;
};

class TQtGuncellemeDiyalogu final : public IGuncellemeDiyalogu {
public:
    // AUst: the window the boxes belong to (may be null); it must outlive the open boxes or take them with
    // it.
    explicit TQtGuncellemeDiyalogu(QWidget* AUst) : FUst(AUst) {}
    void Uyari(const QString& AMetin, std::function<void()> AKapandi) override;
    void Onay(const QString& AMetin, std::function<void(bool AEvet)> AYanit) override;

private:
    QPointer<QWidget> FUst;
};

} // namespace nuvra
