#pragma once
#include <functional>
#include <optional>

class ListContext;
class cmcEeprom;

// The controller's side of the events that open or remove one row of a list (events 27
// and 28). One such event is a shift of the whole list with its references renumbered,
// a pass over every list whatever the number of rows it moves; a command that inserts
// or deletes a block sends one event per row, all at the same position. Inside a run
// (the command's loop of events) the shifts of one kind at one position are gathered
// and done as one block shift when the run ends or a different shift comes: the image
// ends exactly as the one-row shifts one after another leave it, at the cost of one,
// and the sheets are refreshed once. Outside a run every shift is done at once.
class RowShifts {
public:
    // Called after each shift, with the first row it opened or removed: the sheets' refresh.
    using Done = std::function<void(int kind, int row)>;

    RowShifts(ListContext& lists, Done done);
    RowShifts(const RowShifts&) = delete;
    RowShifts& operator=(const RowShifts&) = delete;

    // Opens a blank row at `row` of list `kind` of `image` (the rows from there move
    // down, the last row falls off): now, or within a run when the run ends.
    void Open(cmcEeprom& image, int kind, int row);
    // Removes row `row` (the rows below move up, the freed last row is blank).
    void Remove(cmcEeprom& image, int kind, int row);
    // Does the gathered shift now. Whoever shifts or reads the list inside a run by
    // another way calls it first.
    void Flush();

    // A command's run of row events; runs nest, the outermost one does the shift. A null
    // gatherer makes a run that does nothing.
    class Run {
    public:
        explicit Run(RowShifts* shifts);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        RowShifts* shifts_;
    };

private:
    enum class Way { Open, Remove };
    struct Pending {
        Way way;
        cmcEeprom* image;
        int kind;
        int row;
        int count;
    };

    void Gather(Way way, cmcEeprom& image, int kind, int row);

    ListContext& lists_;
    Done done_;
    int runs_ = 0;
    std::optional<Pending> pending_;
};
