// Every view a player can open, in one table: where it opens, the call that
// opens it (the one the game's own button or flow makes), how to tell it is
// up, and what the back key must leave once it has closed the view. The
// harness opens a view by its name after the start (the command line's
// --open), and the walks over all views (the back key on each, the end of
// the run with each open) read their list from here, so a view opened by
// the game and answering the back key has its place in this table.
#pragma once

#include <string>
#include <vector>

struct CatalogueView {
    // Where the view opens: the main menu, stage 1 in play, or the
    // two-player round past its countdown.
    enum Place { kMainMenu, kStage, kTwoPlayers };
    // kCloses: the back key closes the view on top (a dialog or alert
    // answers as its cancel). kPlace: the view is the place itself, or a
    // state of it, and the key is the place's own (it leaves the stage or
    // ends the run), so the back-key walk passes it by.
    enum BackKey { kCloses, kPlace };

    const char* name;
    Place place;
    BackKey key;
    // The class whose keyBackClicked answers the key while the view is on
    // top (the walks check it by the function the key reaches).
    const char* receiver;
    // Opens the view as the game's own button or flow does, once the place
    // is up and takes input.
    void (*open)();
    // The view stands as opened, on top.
    bool (*isOpen)();
    // What the key must leave as it was when it closes the view: the view
    // under it, play going on, or the state the key leads to.
    bool (*afterKey)();
    // Called on each frame while the view is not up yet, for the views a
    // flow reaches only after steps of its own (the tutorial's later
    // boxes); null for none.
    void (*nudge)() = nullptr;
    // Called once the view is up, for the views whose state of interest
    // comes after it (a view sliding out); null for none.
    void (*then)() = nullptr;
    // The view came up and has been closed since, for a view that can go
    // before any frame shows it up as isOpen says (a key during its
    // slide-in closes it the moment it is in); null for none.
    bool (*cameAndWent)() = nullptr;
};

class ViewCatalogue {
public:
    static const std::vector<CatalogueView>& views();
    // The view of that name, or null.
    static const CatalogueView* find(const std::string& name);
    // The place is up: its scene is the game's current one, out of its
    // transitions, and takes input.
    static bool placeIsUp(CatalogueView::Place place);
};
