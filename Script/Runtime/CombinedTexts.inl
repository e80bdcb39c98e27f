// The execution loop's handlers of the combined text instructions that the load step forms (see Op::Combined): a
// local's text made the current one, and a piece appended to a variable's text in place.

namespace
{
[[gnu::always_inline]] inline void RunLoadLocalText(CodeWord*& pc, ExecFrame* fr)
{
    ZEV_SAVE();
    ZEV_SELECT_AT(entry, pc, false);
    SetVariableText(entry);
    pc += 2;
}

// The text of the variable source, the piece an append joins (its characters in piece and
// pieceLength; a number's text is written into number).
[[gnu::always_inline]] inline void AppendedPiece(CVariableEntry* source, char* number, const char*& piece,
                                                 RHXu32& pieceLength)
{
    if (!source)
    {
    }
    else if (source->m_type == kVariableString)
    {
        piece = source->m_stringValue;
        pieceLength = source->m_textLength;
    }
    else if (source->m_type == kVariableFloat)
    {
        piece = number;
        pieceLength = FormatGeneral(number, static_cast<RHXf64>(source->m_floatValue));
    }
    else if (source->m_type == kVariableInt)
    {
        piece = number;
        pieceLength = FormatDecimal(number, source->m_intValue);
    }
    else
    {
        piece = source->AsText();
        pieceLength = static_cast<RHXu32>(std::strlen(piece));
    }
}

// A variable's text joined with more and stored back into it ("%s = %s SPC %i"): the piece is
// appended in the variable's own buffer instead of the whole text being copied to the string
// stack and back. This holds for a variable holding a text, a piece that is another variable
// (or none; kPieceIsLocal) or a constant, and a joined text long enough for SetText to take it
// whole; the stored text, its number readings and the current variable are as the run leaves
// them, and the joined text is the current one afterwards unless the code after never reads it
// (the Unread twins; kKeepsText false). kJoinerWords is 2 when a joiner character comes between
// the texts, else 1. Anything else (false), or a text the string stack could not hold, runs the
// compiled instructions (from the first selection), which also report any overflow as before.
template <RHXu32 kJoinerWords, bool kPieceIsLocal, bool kKeepsText>
[[gnu::always_inline]] inline bool RunAppend(CodeWord*& pc, ExecFrame* fr)
{
    ZEV_SAVE();
    constexpr RHXu32 pieceAt = 2 + kJoinerWords;
    constexpr RHXu32 targetAt = pieceAt + (kPieceIsLocal ? 3 : 2) + 2;
    const char joiner = kJoinerWords == 2 ? static_cast<char>(pc[3] & 0xFF) : 0;
    if (pc[targetAt] != pc[0] || (kJoinerWords != 1 && joiner == 0))
        return false;
    ZEV_SELECT_AT(entry, pc, false);
    if (!entry || entry->m_type != kVariableString)
        return false;
    char number[kNumberTextSize];
    const char* piece = "";
    RHXu32 pieceLength = 0;
    bool appends = true;
    if constexpr (kPieceIsLocal)
    {
        ZEV_SELECT_AT(source, pc + pieceAt + 1, false);
        if (source == entry)
            appends = false;
        else
            AppendedPiece(source, number, piece, pieceLength);
    }
    else
    {
        piece = fr->strings + pc[pieceAt + 1];
        pieceLength = static_cast<RHXu32>(std::strlen(piece));
    }
    const RHXu32 joinerLength = kJoinerWords == 2 ? 1 : 0;
    const RHXu64 length = static_cast<RHXu64>(entry->m_textLength) + joinerLength + pieceLength;
    if (!appends || length < CVariableEntry::kShortText ||
        static_cast<RHXu64>(gStringStack.Start()) + length + kNumberTextSize + 2 > ScriptStringStack::kBufferSize ||
        gStringStack.GetMark().savedStarts >= ScriptStringStack::kMaxSavedStarts)
        return false;
    entry->AppendText(&joiner, joinerLength, piece, pieceLength);
    gEvalState.m_currentVariable = entry;
    if constexpr (kKeepsText)
        gStringStack.SetText(entry->m_stringValue, entry->m_textLength);
    pc += targetAt + 3;
    return true;
}
} // namespace
