#pragma once
// Lays widgets out the way the form designer aligns its controls: every child carries an align kind and
// margins, and its parent places the children by these rules.
//
// Rules (one pass over the parent's children):
// - The starting rectangle is the parent's contentsRect(): QWidget::setContentsMargins plays the part of
//   the parent's padding.
// - Edge-aligned children (Top, Bottom, Left, Right) are placed first, in the parent's child order (the
//   creation order; raise()/lower() change it, as bringing a control to the front does). Top and Bottom
//   take the full remaining width at their own height, from the top or the bottom of the remaining
//   rectangle; Left and Right take the full remaining height at their own width. A child's margins
//   shrink the cell it is placed in, and the space it consumes includes them.
// - Client children are placed after all edge-aligned siblings, whatever their order, and fill what
//   remains (minus their margins). Several Client children each get that same rectangle.
// - Contents fills the whole parent rect (minus margins), ignoring siblings and the parent's padding.
// - Center keeps its size and is centred in the remaining rectangle (minus margins).
// - None keeps its own geometry. Hidden children (isHidden()) take no space and are not moved; windows
//   among the children are never touched.
//
// Storage: a widget's align and margins are dynamic properties ("nuvraFmxAlign" as int, "nuvraFmxMargins"
// as QMargins), so any QWidget can carry them, ours or Qt's.
//
// Automatic re-layout: FmxAlignAyarla/FmxMarginAyarla install one shared event filter on the child and
// on its parent. The parent is laid out again, synchronously, when it is resized, shown or its contents
// margins change, when a child is removed, and when an aligned child is shown, hidden, raised or
// lowered, resized from outside or moved to another parent. Widgets that are not visible receive their resize
// events only when shown (Qt defers them), so after setting geometry inside a hidden part of the tree call
// FmxHizala to bring the whole subtree up to date at once.
//
// Thread rules: main thread only, like every widget.

#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;

namespace nuvra {

enum class TFmxAlign { None, Top, Left, Right, Bottom, Client, Contents, Center };

// One child as the layout rules see it.
struct TFmxHizalamaOgesi {
    TFmxAlign Align = TFmxAlign::None;
    QMargins Margins;
    QRect Geometri; // current geometry: its size is the "own" size of edge-aligned and centred children
    bool Gizli = false;
};

// The pure rule: the new geometry of every item, in item order (hidden and None items keep theirs).
// AUstAlan is the parent's whole rect (used by Contents), AIcAlan the rect inside its padding.
QList<QRect> FmxHizalamaHesapla(const QRect& AUstAlan, const QRect& AIcAlan,
                                const QList<TFmxHizalamaOgesi>& AOgeler);

// Sets the child's align kind / margins and lays out its parent at once (and again on the events above).
void FmxAlignAyarla(QWidget* AKontrol, TFmxAlign AAlign);
void FmxMarginAyarla(QWidget* AKontrol, const QMargins& AMargins);
void FmxHizalamaAyarla(QWidget* AKontrol, TFmxAlign AAlign, const QMargins& AMargins);
TFmxAlign FmxAlign(const QWidget* AKontrol);
QMargins FmxMargin(const QWidget* AKontrol);

// Lays out AParent's children now, then every widget below them, top down (also in hidden parts of the
// tree). Geometry set by hand on aligned children is overridden by this call; children aligned None keep
// whatever position the caller gave them.
void FmxHizala(QWidget* AParent);

} // namespace nuvra
