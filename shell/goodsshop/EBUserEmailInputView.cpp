/*
 * Builds the e-mail pop-up from its own layout file.
 */
#include "shell/goodsshop/EBUserEmailInputView.h"

// Returns whatever fromLayout gives, including null when the layout cannot be built.
EBUserEmailInputView* EBUserEmailInputView::create()
{
    return fromLayout<EBUserEmailInputView>("EBUserEmailInputView", kLayoutFile);
}
