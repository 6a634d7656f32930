#pragma once
#include "app/SheetHistory.h"
#include "app/SheetNavigationView.h"
#include "sheets/cuiSheet.h"

#include <functional>
#include <memory>
#include <string>

class cmcGTex;
class indEnviron;
class ModelData;
struct SheetKinds;
namespace platform { class TextMeasurer; }

// The sheet navigation: the sheet open in the window's sheet area, the places of the
// sheets opened before (their cursor and scroll position, kept when a sheet goes), and
// the focus the next sheet gets. Which sheet opens (a tree node's cell decides) is the
// controller's business.
class SheetNavigation {
public:
    // What the navigation works with; everything outlives it.
    struct Context {
        cmcGTex& texts;
        indEnviron& settings;
        platform::TextMeasurer& measurer; // the screen's
        const SheetKinds& kinds;
        cuiSheet::Notify notify; // the procedure every cell of a sheet runs through
        ModelData* model;        // the model's data the sheet kinds read
        // Held while a row command moves rows under the marks: no mark follows the cursor.
        std::function<bool()> markLock;
        // Whether the program is the active application: only then does a sheet opened
        // take the keyboard focus (the focus is not pulled into a window in the background).
        std::function<bool()> windowActive;
    };

    SheetNavigation(Context context, SheetNavigationView& view);
    SheetNavigation(const SheetNavigation&) = delete;
    SheetNavigation& operator=(const SheetNavigation&) = delete;

    void SetView(SheetNavigationView& view) { view_ = &view; }

    // Builds the sheet of `reference` at its remembered place and shows it; in the active
    // window the focus goes where it was when the last sheet went.
    void OpenSheet(const std::string& reference);
    // Remembers the open sheet's place and takes it away; nothing when none is open.
    void RememberAndCloseSheet();
    // Takes the open sheet away without remembering its place (the window closes).
    void CloseSheet();
    // Without a tree, the sheet opened last comes back; true when there was one.
    bool ReopenNewest();
    // The next sheet built forgets the stored column widths.
    void RequestRefit() { refitColumns_ = true; }

    const SheetHistory& History() const { return history_; }
    cuiSheet* OpenSheetObject() const { return openSheet_; }
    // Whether the open sheet is the one of `reference`.
    bool IsOpen(const std::string& reference) const;

private:
    std::unique_ptr<cuiSheet> MakeSheet(const std::string& reference);

    Context context_;
    SheetNavigationView* view_;
    cuiSheet* openSheet_ = nullptr; // the window owns it
    SheetHistory history_;
    bool focusOnSheet_ = false;
    bool refitColumns_ = false;
};
