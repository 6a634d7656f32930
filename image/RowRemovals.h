#pragma once
#include <functional>
#include <optional>

class ListContext;
class cmcEeprom;

// The controller's side of the events that remove one row of a list (event 28). One such
// removal is a shift of the whole list with its references renumbered, a pass over every
// list whatever the number of rows it moves; a command that deletes a block sends one
// event per row, all at the same position. Inside a run (the command's loop of events)
// the removals at one position are gathered and done as one block shift when the run
// ends or a different shift comes: the image ends exactly as the one-row shifts one
// after another leave it, at the cost of one, and the sheets are refreshed once.
// Outside a run every removal is done at once, as before.
class RowRemovals {
public:
    // Called after each shift, with the first row it removed: the sheets' refresh.
    using Done = std::function<void(int kind, int row)>;

    RowRemovals(ListContext& lists, Done done);
    RowRemovals(const RowRemovals&) = delete;
    RowRemovals& operator=(const RowRemovals&) = delete;

    // Removes row `row` of list `kind` of `image` (the rows below move up, the freed last
    // row is blank): now, or within a run when the run ends.
    void Remove(cmcEeprom& image, int kind, int row);
    // Does the gathered removals now. Whoever shifts or reads the list inside a run by
    // another way calls it first.
    void Flush();

    // A command's run of row events; runs nest, the outermost one does the shift. A null
    // gatherer makes a run that does nothing.
    class Run {
    public:
        explicit Run(RowRemovals* removals);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        RowRemovals* removals_;
    };

private:
    struct Pending {
        cmcEeprom* image;
        int kind;
        int row;
        int count;
    };

    ListContext& lists_;
    Done done_;
    int runs_ = 0;
    std::optional<Pending> pending_;
};
