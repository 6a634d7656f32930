#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cmcGTex;

// The help table's two lists, which tie a cell of the user interface to a help page:
// "GI_AppItem_Topic_ID" maps a cell label to a topic name, and
// "GI_AppItem_Context_ID" maps a topic name to a context id. Each line holds two
// TAB-separated fields; a list ends at a line "#". A topic's page is "<topic>.html"
// beside the help file.
class HelpContextTable {
public:
    static constexpr std::string_view kTopicKey = "GI_AppItem_Topic_ID";
    static constexpr std::string_view kContextKey = "GI_AppItem_Context_ID";

    explicit HelpContextTable(cmcGTex& table) : table_(table) {}

    // The context id of a cell label: its topic is the first line naming the label (by its
    // name, as the shipped table does, or by its number in decimal), the id the last line
    // naming that topic. 0 when either is missing or the id is no number.
    int ContextOfLabel(int32_t label);
    // The topic of a context id: the first line giving that id. Empty for 0 or an id no
    // line gives.
    std::string TopicOfContext(int contextId);

private:
    struct Pair {
        std::string first;
        std::string second;
    };
    std::vector<Pair> List(std::string_view key);

    cmcGTex& table_;
};
