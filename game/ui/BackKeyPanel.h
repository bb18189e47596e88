// What every view of the game that stands over play or a menu until the
// player answers it is built on: a dialog, a hanging board, a tutorial's
// box, the music panel. The view takes the back key from the moment it
// enters the scene until it leaves (the keypad dispatcher gives the key to
// the shown receiver registered last), and it has to say what the key does
// on it: a view that left the key alone would let it fall through to the
// screen beneath, which leaves the stage or ends the run.
#pragma once

#include <utility>

template <class Layer> class BackKeyPanel : public Layer {
public:
    template <typename... Args>
    explicit BackKeyPanel(Args&&... args)
        : Layer(std::forward<Args>(args)...)
    {
        this->setKeypadEnabled(true);
    }

    // The answer of one of the view's own buttons (a dialog's cancel, a
    // board's close), or nothing while the view cannot be answered yet;
    // never the screen's own answer.
    void keyBackClicked() override = 0;
};
