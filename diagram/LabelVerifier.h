// Mixed into components that judge the texts typed into some of their
// labels; it holds no data.
#pragma once

#include "foundation/String.h"

class LabelVerifier {
public:
    virtual ~LabelVerifier() = default;
    // Non-zero when `text` may become the text of a label of `labelType`;
    // on 0 the implementer has posted its own message.
    virtual int verifyLabel(const String& labelType, const String& text) = 0;
    // Asked before each editing step on a verified label; non-zero refuses it.
    virtual int prepareEdit() { return 0; }
};
