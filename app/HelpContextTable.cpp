/*
 * Maps cell labels to help contexts and contexts back to topics, from two text tables. List reads
 * a key's lines as name and value pairs split at the first tab. ContextOfLabel finds the label's
 * topic, then that topic's context number. TopicOfContext goes from a number back to a context's
 * name.
 */
#include "app/HelpContextTable.h"

#include "cells/CellVocabulary.h"
#include "foundation/cmcGTex.h"

#include <algorithm>
#include <charconv>
#include <ranges>

namespace {

// A whole decimal number and nothing else; 0 otherwise, which means "no context".
int ContextNumber(const std::string& text)
{
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, number);
    // "12abc", an empty text and a number too big for int all give 0.
    return error == std::errc() && next == end ? number : 0;
}

} // namespace

std::vector<HelpContextTable::Pair> HelpContextTable::List(std::string_view key)
{
    std::vector<Pair> pairs;
    // The only way out of this loop is a line that starts with '#'; the lines before it are the
    // table.
    for (int n = 0;; ++n) {
        const std::string line = table_.GetLine(key, n);
        if (line.starts_with('#'))
            return pairs;
        const size_t tab = line.find('\t');
        // A line without a tab becomes a name with an empty value.
        if (tab == std::string::npos)
            pairs.push_back({line, {}});
        else
            pairs.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
}

int HelpContextTable::ContextOfLabel(int32_t label)
{
    const auto topics = List(kTopicKey);
    const std::string_view name = CellLabelName(label);
    const std::string number = std::to_string(label);
    const auto topic = std::ranges::find_if(topics, [&](const Pair& pair) {
        // A topic line matches either the label's name or its decimal number; label 42 matches a
        // line named "42".
        return (!name.empty() && pair.first == name) || pair.first == number;
    });
    if (topic == topics.end())
        return 0;
    const auto contexts = List(kContextKey);
    // Searching from the end lets the last line of a topic win when several share its name.
    const auto fromTheEnd = contexts | std::views::reverse;
    const auto context = std::ranges::find(fromTheEnd, topic->second, &Pair::first);
    return context == fromTheEnd.end() ? 0 : ContextNumber(context->second);
}

std::string HelpContextTable::TopicOfContext(int contextId)
{
    // 0 means no context, so nothing is read; values that do not parse also read as 0 and so never
    // match.
    if (contextId == 0)
        return {};
    const auto contexts = List(kContextKey);
    // The first line whose value parses to the number wins.
    const auto context = std::ranges::find_if(
        contexts, [contextId](const Pair& pair) { return ContextNumber(pair.second) == contextId; });
    return context == contexts.end() ? std::string() : context->first;
}
