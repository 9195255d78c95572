#pragma once

// What the Bible panel's and the results panel's right-click menus do alike: putting a prepared item
// or submenu onto its action or menu, and the commands of the verse items, which act through the main
// window, the editor and the study tools. Every command checks its verse or index against the
// modules it reaches, so an item prepared before the modules changed does nothing.

#include "panels/models/BibleContextMenu.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QObject;
class QWidget;
class TQVBibleModule;

/// Caption, visibility, enabled state and tag (the action's data) of a prepared item.
void ApplyMenuItem(QAction* action, const TMenuItemState& state);
/// Appends to `menu` an item named `name` with `caption` and the status-bar hint `hint`; the action
/// belongs to `owner`.
QAction* AddMenuItem(QMenu* menu, QObject* owner, const char* name, const char* caption, const char* hint);
/// Appends to `menu` a submenu named `name` with `caption`, a child of `parent`.
QMenu* AddSubmenu(QMenu* menu, QWidget* parent, const char* name, const char* caption);

/// Refills the commentaries submenu: its title and enabled state from `state`, one checkable item per
/// prepared commentary; a click calls `onClick` with the commentary's index in MainModules' commentaries.
void FillCommentarySubmenu(QMenu* menu, const TMenuItemState& state, const std::vector<TMenuItemState>& items,
                           QObject* context, std::function<void(int Index)> onClick);
/// Refills the books submenu likewise; a click calls `onClick` with the book the item named when it
/// was filled (compared, never dereferenced, until found among MainModules' books again).
void FillBookSubmenu(QMenu* menu, const TMenuItemState& state, const std::vector<TMenuItemState>& items,
                     QObject* context, std::function<void(const void* Book)> onClick);

/// "Send Verse Link to Editor": "#reference# " of absolute verse `V` in the KJV, into the editor.
void SendVerseLinkToEditor(int V);
/// The verse guide of absolute verse `V`, described by its KJV reference.
void OpenVerseGuide(int V);
/// A Bible search (with the dialog) for Strong's number `Letter` + `Number` in the KJV with Strong's.
void SearchBibleForStrongs(const QString& Letter, int Number);
/// The main commentary panel shows MainModules' commentary `Index` at absolute verse `V`.
void ShowCommentaryOnVerse(int Index, int V);
/// A book item: the book's one entry citing absolute verse `V` in the main book panel (the verse
/// marked), or with several entries the reference-links panel listing them (references in `Bible`).
void ShowBookReferencesToVerse(const void* Book, int V, TQVBibleModule* Bible);

/// Fills `menu` with one checkable item per Bible of MainModules (short title, tab, title), after an item
/// "None" (tag -1) when `WithNone`; `IsChecked` picks the checked ones and a click calls `onClick`
/// with the tag (the index in MainModules' Bibles).
void FillBibleMenu(QMenu* menu, bool WithNone,
                   const std::function<bool(const TQVBibleModule* Bible)>& IsChecked, QObject* context,
                   std::function<void(int Tag)> onClick);

/// The ten bookmark actions ActionSetBookmark0 .. ActionSetBookmark9 (index = slot = the action's
/// data), owned by `owner`; triggering one calls `execute` with its slot.
std::array<QAction*, 10> NewBookmarkActions(QWidget* owner, std::function<void(int Slot)> execute);
/// The update handler of the bookmark actions: each caption from its slot and the slot's title.
void UpdateBookmarkActions(const std::array<QAction*, 10>& actions);
/// The "Set Bookmark" submenu's items: slots 1 to 9, then slot 0 (read "10").
void AddBookmarkItems(QMenu* menu, const std::array<QAction*, 10>& actions);
/// Sets bookmark `Slot` (0..9) to absolute verse `V` of `Bible`; false (nothing stored) for a slot or
/// verse out of range.
bool SetBibleBookmark(int Slot, const TQVBibleModule* Bible, int V);
