#pragma once
// The phrase-table part of `stillhouse content check`: rows that lack a language column (their
// labels go blank at run time), rows ending in a carriage return, and texts that scenes,
// templates or code show through the translator but that no row holds.
//
// Texts looked at: every text label under a Translator or under an object tagged "Ads", the
// designer fields registered as phrases (AddPhraseField), and the phrases code writes into
// labels (AddCodePhrase). Empty texts and plain integers are never looked up, so they are skipped.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Ferrowin::Language {

/// A phrase that code writes into a translated label ("Not enough place in the inventory").
void AddCodePhrase(std::string phrase);
/// A designer text field that holds a phrase: the declaring class's full name and the field
/// ("DialogueManagerArray", "subtitle"). Strings and lists of strings are both read.
void AddPhraseField(std::string typeFullName, std::string fieldName);

/// The problems of a phrase table's text, one line each; `file` names it in the lines.
std::vector<std::string> CheckPhraseTableRows(std::string_view text, const std::string& file);

/// Registers the phrase checks with `stillhouse content check` (safe to call again).
void RegisterLanguageContentChecks();

}  // namespace Ferrowin::Language
