#pragma once

#include "operations/Outcome.h"

// The questions an action may have to put to the person who started it. A
// window answers them with its message box; the tool with its options (an
// option not given is a "no", and the refusal names the option).
namespace orvane::ops {

enum class Question {
    ClipGlyphs,           // glyphs do not fit the cell: cut the pixels outside it?
    RemoveCharacters,     // reduce a range of characters to width 1?
    DropUnwrittenStrings, // strings applied but not written: read anew and drop them?
    ReplaceOutput,        // the output file exists: replace it?
};

class Questions {
public:
    virtual ~Questions() = default;
    // `text` is the question as a window would put it.
    virtual bool ask(Question question, const Message& text) = 0;
};

// Answers every question the same way: for callers that ask nobody.
class FixedAnswers : public Questions {
public:
    explicit FixedAnswers(bool answer) : answer_(answer) {}
    bool ask(Question, const Message&) override { return answer_; }

private:
    bool answer_;
};

} // namespace orvane::ops
