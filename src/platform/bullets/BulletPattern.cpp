/*
 * Reads pattern XML into a tree of nodes, and hands that tree out only when no error was recorded
 * on the way. Load reads the bytes and passes them to Parse, which runs one parser object over
 * them. Build walks the XML recursively, creating nodes and noting labels and references;
 * ResolveReferences then links the references, and CheckReferences measures how deep the linked
 * actions nest, so those passes must run in that order. Nodes point at each other with raw
 * pointers into the pattern's deque, which only grows at its end, so the pointers stay valid while
 * the pattern lives. Most problems are collected rather than ending the parse, so one run can
 * report several.
 */
#include "platform/bullets/BulletPattern.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "platform/math/NearestName.h"
#include "platform/math/TextFormat.h"

namespace platform {

namespace {

// Limit on XML element depth, which bounds the recursion of Build. The root is depth 0, so depths
// 0 to 63 are built and an element at 64 is refused. It is separate from
// BulletPattern::kMaxNesting, which Enter applies to actions as they would run.
constexpr int32_t kMaxNesting = 64;

struct ElementInfo {
    const char* name;
    BulletNodeKind kind;
};

// The single table behind both directions, name to kind and kind to name. A kind without a row
// here could not be parsed and would show as "?" in messages.
constexpr ElementInfo kElements[] = {
    {"bulletml", BulletNodeKind::BulletML},
    {"bullet", BulletNodeKind::Bullet},
    {"action", BulletNodeKind::Action},
    {"fire", BulletNodeKind::Fire},
    {"changeDirection", BulletNodeKind::ChangeDirection},
    {"changeSpeed", BulletNodeKind::ChangeSpeed},
    {"accel", BulletNodeKind::Accel},
    {"wait", BulletNodeKind::Wait},
    {"vanish", BulletNodeKind::Vanish},
    {"repeat", BulletNodeKind::Repeat},
    {"direction", BulletNodeKind::Direction},
    {"speed", BulletNodeKind::Speed},
    {"horizontal", BulletNodeKind::Horizontal},
    {"vertical", BulletNodeKind::Vertical},
    {"term", BulletNodeKind::Term},
    {"times", BulletNodeKind::Times},
    {"bulletRef", BulletNodeKind::BulletRef},
    {"actionRef", BulletNodeKind::ActionRef},
    {"fireRef", BulletNodeKind::FireRef},
    {"param", BulletNodeKind::Param},
    {"trigger", BulletNodeKind::Trigger},
};

const char* NameOf(BulletNodeKind kind) {
    for (const auto& e : kElements) {
        if (e.kind == kind) {
            return e.name;
        }
    }
    return "?";
}

// Candidates for the spelling hint on an unknown element; built only when that error is reported.
std::vector<std::string> ElementNames() {
    std::vector<std::string> names;
    for (const auto& e : kElements) {
        names.emplace_back(e.name);
    }
    return names;
}

// Matches the whole name, case included. On failure `out` is left untouched, so the caller must
// not read it after a false return.
bool FindKind(const char* name, BulletNodeKind& out) {
    for (const auto& e : kElements) {
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        if (std::string_view(e.name) == name) {
            out = e.kind;
            return true;
        }
    }
    return false;
}

// Kinds whose text Build compiles into node.expression. None of them may have child elements,
// since Allows gives false for them as parents.
bool IsExpressionKind(BulletNodeKind k) {
    switch (k) {
    case BulletNodeKind::Wait:
    case BulletNodeKind::Direction:
    case BulletNodeKind::Speed:
    case BulletNodeKind::Horizontal:
    case BulletNodeKind::Vertical:
    case BulletNodeKind::Term:
    case BulletNodeKind::Times:
    case BulletNodeKind::Param:
        return true;
    default:
        return false;
    }
}

bool IsReference(BulletNodeKind k) {
    return k == BulletNodeKind::BulletRef || k == BulletNodeKind::ActionRef || k == BulletNodeKind::FireRef;
}

/// Which children an element may have.
bool Allows(BulletNodeKind parent, BulletNodeKind child) {
    using K = BulletNodeKind;
    switch (parent) {
    case K::BulletML:
        return child == K::Bullet || child == K::Action || child == K::Fire;
    case K::Bullet:
        return child == K::Direction || child == K::Speed || child == K::Action || child == K::ActionRef;
    case K::Action:
        return child == K::ChangeDirection || child == K::Accel || child == K::Fire || child == K::FireRef ||
               child == K::Wait || child == K::Vanish || child == K::ChangeSpeed || child == K::Repeat ||
               child == K::Action || child == K::ActionRef || child == K::Trigger;
    case K::Fire:
        return child == K::Direction || child == K::Speed || child == K::Bullet || child == K::BulletRef;
    case K::ChangeDirection:
        return child == K::Direction || child == K::Term;
    case K::ChangeSpeed:
        return child == K::Speed || child == K::Term;
    case K::Accel:
        return child == K::Horizontal || child == K::Vertical || child == K::Term;
    case K::Repeat:
        return child == K::Times || child == K::Action || child == K::ActionRef;
    case K::BulletRef:
    case K::ActionRef:
    case K::FireRef:
        return child == K::Param;
    // The leaves end here: the expression kinds, <vanish> and <trigger> take no child elements.
    default:
        return false;
    }
}

// Strips blanks at both ends only; those inside stay. Text of nothing but blanks becomes empty,
// which is how Build tells indentation from unexpected text.
std::string Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && space(s.back())) {
        s.remove_suffix(1);
    }
    return std::string(s);
}

} // namespace

// Parses one text, once: Run moves the errors out and the labels, references and heights stay
// filled. The text is only viewed, so it must outlive the call to Run.
class BulletPatternParser {
public:
    BulletPatternParser(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {
        // Offsets are gathered in ascending order, which the binary search in LineOf relies on.
        for (size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                newlines_.push_back(i);
            }
        }
    }

    BulletPattern::Result Run() {
        BulletPattern::Result result;
        result.file = name_;
        auto pattern = std::make_shared<BulletPattern>();
        // Borrowed from the local shared_ptr so that the helpers can fill the pattern; good only
        // while Run is working.
        pattern_ = pattern.get();
        pattern_->name_ = name_;

        if (text_.empty()) {
            Error(0, "the file is empty");
            result.errors = std::move(errors_);
            return result;
        }
        pugi::xml_document doc;
        // The whitespace option drops blank text between child elements and keeps it only where it
        // is an element's sole content; Build trims what is left.
        const pugi::xml_parse_result parsed =
            doc.load_buffer(text_.data(), text_.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!parsed) {
            Error(static_cast<size_t>(parsed.offset), std::string("XML error: ") + parsed.description());
            result.errors = std::move(errors_);
            return result;
        }
        const pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "bulletml") {
            Error(Offset(root), "the root element must be <bulletml>, not <" + std::string(root.name()) + ">");
            result.errors = std::move(errors_);
            return result;
        }
        // The XML reader takes a list of elements at the top; a pattern is one.
        for (pugi::xml_node extra = root.next_sibling(); extra; extra = extra.next_sibling()) {
            if (extra.type() == pugi::node_element) {
                Error(Offset(extra), "a second root element <" + std::string(extra.name()) +
                                         "> (a pattern file holds one <bulletml>)");
                result.errors = std::move(errors_);
                return result;
            }
        }
        // The null parent marks this node as the root, which skips the Allows test and makes Build
        // read the orientation.
        BulletNode* top = Build(root, nullptr, 0);
        if (top) {
            // Targets must be set first, because CheckReferences follows them from action to
            // action.
            ResolveReferences();
            CheckReferences();
            for (const BulletNode* child : topLevel_) {
                // A prefix test: "top", "top1" and "topLeft" all match, "stop" does not. Only
                // direct children of the root are in topLevel_, so a nested action labelled "top"
                // does not count.
                if (child->kind == BulletNodeKind::Action && child->label.rfind("top", 0) == 0) {
                    pattern_->topActions_.push_back(child);
                }
            }
            const bool hasActions = std::any_of(topLevel_.begin(), topLevel_.end(),
                                                [](const BulletNode* n) { return n->kind == BulletNodeKind::Action; });
            // A file with only bullets and fires at the top level is accepted without a top
            // action. The message is also held back when other errors exist, as a refused element
            // may have been the missing action.
            if (pattern_->topActions_.empty() && hasActions && errors_.empty()) {
                Error(Offset(root),
                      "no top action (an <action> directly in <bulletml> whose label begins with \"top\")");
            }
        }
        // With any error recorded the half-built pattern is dropped when Run returns, so callers
        // cannot see nodes with missing parts or null targets.
        if (errors_.empty()) {
            result.pattern = std::move(pattern);
        }
        result.errors = std::move(errors_);
        return result;
    }

private:
    size_t Offset(const pugi::xml_node& n) const {
        const ptrdiff_t o = n.offset_debug();
        return o < 0 ? 0 : static_cast<size_t>(o);
    }
    int32_t LineOf(size_t offset) const {
        return static_cast<int32_t>(std::upper_bound(newlines_.begin(), newlines_.end(), offset) - newlines_.begin()) +
               1;
    }
    void Error(size_t offset, const std::string& message) { ErrorAtLine(LineOf(offset), message); }
    // Used directly by the later passes, which have only the line stored in each node and no XML
    // offset.
    void ErrorAtLine(int32_t line, const std::string& message) { errors_.push_back({line, message}); }

    // Builds one element and its subtree. The children come first, so the checks further down can
    // look at filled slots. A null return means the element was refused with its whole subtree;
    // the caller leaves it out and goes on with the next sibling.
    BulletNode* Build(const pugi::xml_node& element, BulletNode* parent, int32_t depth) {
        BulletNodeKind kind;
        const size_t offset = Offset(element);
        if (depth >= kMaxNesting) {
            // Nothing past the limit is read, so nothing in it is reported either; and one message for the
            // file, since every sibling and branch past it is the same problem.
            if (!cut_) {
                Error(offset, "elements nested too deeply (more than " + std::to_string(kMaxNesting) + " levels)");
            }
            cut_ = true;
            return nullptr;
        }
        if (!FindKind(element.name(), kind)) {
            Error(offset, "unknown element <" + std::string(element.name()) + ">" +
                              DidYouMean(element.name(), ElementNames()));
            return nullptr;
        }
        if (parent && !Allows(parent->kind, kind)) {
            Error(offset, "<" + std::string(element.name()) + "> is not allowed inside <" + NameOf(parent->kind) + ">");
            return nullptr;
        }

        // This reference is held while the recursion below appends more nodes. A deque keeps
        // references to its elements valid on emplace_back; a vector would move them and break
        // this and each stored child pointer.
        BulletNode& node = pattern_->nodes_.emplace_back();
        node.kind = kind;
        node.line = LineOf(offset);
        ReadAttributes(element, node, offset);

        std::string text;
        bool childrenCut = false;
        for (const pugi::xml_node& child : element.children()) {
            switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                // Text may come in pieces, split by a comment or CDATA, and is joined before it is
                // read: "10<!-- n -->+5" gives "10+5".
                text += child.value();
                break;
            case pugi::node_element:
                if (BulletNode* c = Build(child, &node, depth + 1)) {
                    AddChild(node, *c, Offset(child));
                }
                // True only for a parent at depth 63, whose child elements would be at 64 and were
                // therefore not read.
                childrenCut = childrenCut || depth + 1 >= kMaxNesting;
                break;
            default:
                break; // comments, processing instructions
            }
        }
        text = Trim(text);
        if (IsExpressionKind(kind)) {
            // A bad expression is recorded but the node is kept, so the rest of its parent is
            // still checked and no false "needs" message follows.
            if (Status s = BulletExpression::Parse(text).MoveTo(node.expression); !s) {
                Error(offset, "bad expression \"" + text + "\" in <" + element.name() + ">: " + s.GetMessage());
            }
        } else if (kind == BulletNodeKind::Trigger) {
            if (text.empty()) {
                Error(offset, "<trigger> needs a name");
            }
            node.text = text;
        } else if (!text.empty()) {
            // Only the first 40 bytes are quoted, to keep the message short when a whole paragraph
            // strays in.
            Error(offset, "unexpected text \"" + text.substr(0, 40) + "\" in <" + element.name() + ">");
        }
        if (!childrenCut) {
            CheckRequired(node, offset); // what the cut took away is not missing
        }
        // Only a constant count can be judged at load; one that uses $rand, $rank or a parameter
        // is known only when the pattern runs. A count of 100000 passes and 100001 is refused.
        if (kind == BulletNodeKind::Repeat && node.times && node.times->expression.IsConstant()) {
            // Evaluate demands a random source, but a constant expression reads none, so these
            // zeros and the empty parameter list do not affect the count.
            struct NoRandom : BulletRandomSource {
                float NextRandom() override { return 0.0f; }
            } zero;
            const float count = node.times->expression.Evaluate({}, 0.0f, zero);
            if (count > static_cast<float>(BulletPattern::kMaxRepeat)) {
                // Whole numbers as written while they fit; beyond that (1e30, say) in the general form.
                const std::string shown =
                    count < 1.0e15f ? std::to_string(static_cast<int64_t>(count)) : FormatGeneral(count);
                Error(offset, "repeat count " + shown + " is more than the limit of " +
                                  std::to_string(BulletPattern::kMaxRepeat));
            }
        }
        if (kind == BulletNodeKind::Bullet || kind == BulletNodeKind::Action || kind == BulletNodeKind::Fire) {
            // References name the labelled nodes of the top level; a label inside another element only
            // serves when no top-level node has it (shipped patterns label inline bullets freely).
            if (!node.label.empty()) {
                // Labels are kept apart by kind, so a bullet and an action may share one without a
                // clash.
                auto& labels = labels_[kind];
                const bool topLevel = parent && parent->kind == BulletNodeKind::BulletML;
                auto it = labels.find(node.label);
                if (it == labels.end()) {
                    // The first node with a label takes it, wherever it stands. Since children are
                    // built before their parent gets here, an inline action "a" inside a top-level
                    // action "a" is entered first and replaced afterwards.
                    labels.emplace(node.label, &node);
                    labelIsTopLevel_[&node] = topLevel;
                } else if (topLevel && labelIsTopLevel_[it->second]) {
                    Error(offset, "a second <" + std::string(element.name()) + "> labelled \"" + node.label + "\"");
                } else if (topLevel) {
                    // A top-level node takes the label over from an inline one. The remaining
                    // case, an inline node whose label is already taken, changes nothing and is no
                    // error.
                    it->second = &node;
                    labelIsTopLevel_[&node] = true;
                }
            }
        }
        if (IsReference(kind)) {
            // Only noted for now, because the labelled node may come later in the document.
            references_.push_back(&node);
        }
        if (!parent) {
            const std::string_view type = element.attribute("type").value();
            // A missing or unknown type gives None; ReadAttributes has already reported an unknown
            // one.
            pattern_->orientation_ = type == "vertical"     ? BulletOrientation::Vertical
                                     : type == "horizontal" ? BulletOrientation::Horizontal
                                                            : BulletOrientation::None;
        }
        return &node;
    }

    // Each attribute is taken by the first branch that fits it and its element; whatever falls
    // through is reported as unknown, such as a label on <wait>. Messages carry the element's
    // offset, not the attribute's own.
    void ReadAttributes(const pugi::xml_node& element, BulletNode& node, size_t offset) {
        for (const pugi::xml_attribute& a : element.attributes()) {
            const std::string_view name = a.name();
            const std::string_view value = a.value();
            if (name == "xmlns" || name.starts_with("xmlns:")) {
                continue;
            }
            const bool labelled = node.kind == BulletNodeKind::Bullet || node.kind == BulletNodeKind::Action ||
                                  node.kind == BulletNodeKind::Fire || IsReference(node.kind);
            if (name == "label" && labelled) {
                node.label = std::string(value);
                continue;
            }
            if (name == "type" && node.kind == BulletNodeKind::BulletML) {
                // Only checks the value; Build stores the orientation once the root is complete.
                if (value != "none" && value != "vertical" && value != "horizontal") {
                    Error(offset, "bad type \"" + std::string(value) +
                                      "\" of <bulletml> (expected none, vertical or horizontal)");
                }
                continue;
            }
            const bool typed = node.kind == BulletNodeKind::Direction || node.kind == BulletNodeKind::Speed ||
                               node.kind == BulletNodeKind::Horizontal || node.kind == BulletNodeKind::Vertical;
            if (name == "type" && typed) {
                // "aim" fits a direction only. On a speed it falls through to the error below,
                // whose list of choices then omits it.
                if (value == "aim" && node.kind == BulletNodeKind::Direction) {
                    node.valueType = BulletValueType::Aim;
                } else if (value == "absolute") {
                    node.valueType = BulletValueType::Absolute;
                } else if (value == "relative") {
                    node.valueType = BulletValueType::Relative;
                } else if (value == "sequence") {
                    node.valueType = BulletValueType::Sequence;
                } else {
                    Error(offset, "bad type \"" + std::string(value) + "\" of <" + element.name() + "> (expected " +
                                      (node.kind == BulletNodeKind::Direction ? "aim, " : "") +
                                      "absolute, relative or sequence)");
                }
                continue;
            }
            Error(offset, "unknown attribute \"" + std::string(name) + "\" of <" + element.name() + ">");
        }
        // Tested after the loop, so a missing label and an empty one get the same message.
        if (IsReference(node.kind) && node.label.empty()) {
            Error(offset, std::string("<").append(element.name()).append("> needs a label"));
        }
    }

    // Files a child under its role in the parent. Build has already applied Allows, so the
    // branches here need not ask whether the pairing makes sense.
    void AddChild(BulletNode& parent, BulletNode& child, size_t offset) {
        const auto single = [&](const BulletNode*& slot) {
            if (slot) {
                Error(offset, "a second <" + std::string(NameOf(child.kind)) + "> in <" + NameOf(parent.kind) + ">");
            }
            // A duplicate replaces the earlier child, but its error keeps the pattern from being
            // handed out.
            slot = &child;
        };
        using K = BulletNodeKind;
        switch (child.kind) {
        case K::Direction:
            single(parent.direction);
            return;
        case K::Speed:
            single(parent.speed);
            return;
        case K::Term:
            single(parent.term);
            return;
        case K::Times:
            single(parent.times);
            return;
        case K::Horizontal:
            single(parent.horizontal);
            return;
        case K::Vertical:
            single(parent.vertical);
            return;
        case K::Param:
            // Document order matters: the position in this list is the parameter's number.
            parent.params.push_back(&child);
            return;
        default:
            break;
        }
        if (parent.kind == K::BulletML) {
            // Children of the root go to the parser's own list and not into the root node; Run
            // picks the top actions from it and CheckReferences starts there.
            topLevel_.push_back(&child);
        } else if (parent.kind == K::Fire || parent.kind == K::Repeat) {
            // The inline and the referenced form share one slot, so a <fire> with both a <bullet>
            // and a <bulletRef> is reported as having a second body.
            single(parent.body);
        } else {
            parent.commands.push_back(&child);
        }
    }

    // Reports missing children and puts a bullet's actions in run order. It must run after the
    // child loop of Build, when the slots are filled.
    void CheckRequired(BulletNode& node, size_t offset) {
        using K = BulletNodeKind;
        const auto need = [&](const BulletNode* slot, const char* what) {
            if (!slot) {
                Error(offset, std::string("<") + NameOf(node.kind) + "> needs " + what);
            }
        };
        switch (node.kind) {
        case K::Fire:
            need(node.body, "a <bullet> or <bulletRef>");
            break;
        case K::Repeat:
            need(node.times, "a <times>");
            need(node.body, "an <action> or <actionRef>");
            break;
        case K::ChangeDirection:
            need(node.direction, "a <direction>");
            need(node.term, "a <term>");
            break;
        case K::ChangeSpeed:
            need(node.speed, "a <speed>");
            need(node.term, "a <term>");
            break;
        case K::Accel:
            // Only the term is required; horizontal and vertical may each be absent.
            need(node.term, "a <term>");
            break;
        case K::Bullet: {
            // Inline actions run before referenced ones.
            std::stable_partition(node.commands.begin(), node.commands.end(),
                                  [](const BulletNode* c) { return c->kind == K::Action; });
            break;
        }
        default:
            break;
        }
    }

    void ResolveReferences() {
        for (BulletNode* ref : references_) {
            const BulletNodeKind wanted = ref->kind == BulletNodeKind::BulletRef   ? BulletNodeKind::Bullet
                                          : ref->kind == BulletNodeKind::ActionRef ? BulletNodeKind::Action
                                                                                   : BulletNodeKind::Fire;
            // A kind with no labels yet gives an empty map here, so the lookup fails and is
            // reported like any other missing label.
            const auto& labels = labels_[wanted];
            auto it = labels.find(ref->label);
            if (it == labels.end()) {
                if (cut_) {
                    continue; // the label may lie past the nesting limit, where nothing was read
                }
                std::string message = "<";
                message.append(NameOf(ref->kind)).append("> refers to \"").append(ref->label);
                message.append("\", but no <").append(NameOf(wanted)).append("> has that label");
                ErrorAtLine(ref->line, message);
                continue;
            }
            // An unresolved reference keeps a null target, which Enter has to accept.
            ref->target = it->second;
        }
    }

    /// Actions that run in the same bullet without a turn boundary a reference could cross: an <actionRef>
    /// chain that comes back to where it began would never end. A chain that ends but nests deeper than a
    /// runner holds would end early at run time, so it is refused too: a loaded pattern runs as loaded.
    /// The walk goes no deeper than that limit, so a long chain cannot exhaust the stack here either.
    void CheckReferences() {
        // Every runner starts with one frame (its list of actions); each action entered, each reference and
        // each repeat adds one. `height_` memoises the frames an action needs once entered.
        for (const BulletNode* action : topLevel_) {
            // Starts at 2 because frame 1 is the runner's list of actions. The first problem ends
            // the whole check.
            if (action->kind == BulletNodeKind::Action && !Enter(*action, action, 2)) {
                return;
            }
        }
        // Goes through every node, so inline bullets at any depth are covered. Each bullet is
        // measured afresh from frame 2, without the frames of the action that fires it.
        for (const BulletNode& node : pattern_->nodes_) {
            if (node.kind != BulletNodeKind::Bullet) {
                continue;
            }
            for (const BulletNode* c : node.commands) {
                if (!Enter(*c, c->kind == BulletNodeKind::ActionRef ? c->target : c, 2)) {
                    return;
                }
            }
        }
        // Actions nothing reaches are checked as if a bullet ran them.
        for (const auto& [label, action] : labels_[BulletNodeKind::Action]) {
            if (!Enter(*action, action, 2)) {
                return;
            }
        }
    }

    /// Enters `action` through `via` (the action itself or a reference to it) as frame `depth`. Returns
    /// false once a problem is reported.
    bool Enter(const BulletNode& via, const BulletNode* action, int32_t depth) {
        if (!action) {
            return true;  // an unresolved reference, reported already
        }
        // Tested before the loop test, so a cycle too long to close within the limit is reported
        // as too deep.
        if (depth > BulletPattern::kMaxNesting) {
            ErrorAtLine(via.line, "actions, references and repeats nest more than " +
                                      std::to_string(BulletPattern::kMaxNesting) + " deep here");
            return false;
        }
        // An action still being walked further up has been met again. One reached twice by
        // separate branches is not on the path the second time and is allowed.
        if (onPath_.count(action)) {
            ErrorAtLine(via.line, "<actionRef label=\"" + via.label + "\"> leads back to action \"" + action->label +
                                      "\": the reference never ends");
            return false;
        }
        // An action of height h entered at `depth` fills frames depth to depth - 1 + h. Height 3
        // at depth 126 ends at 128 and fits; at 127 it would end at 129, so the action is walked
        // again to report the line where the limit is crossed.
        if (auto it = height_.find(action); it != height_.end() && depth - 1 + it->second <= BulletPattern::kMaxNesting) {
            return true;
        }
        // Stays in the set when a false return cuts the walk short; that is harmless because each
        // caller then stops too.
        onPath_.insert(action);
        int32_t height = 1;
        // <fire> is passed over on purpose of the count: the fired bullet is measured by itself,
        // so a bullet that fires its own kind is no endless reference.
        for (const BulletNode* c : action->commands) {
            int32_t below = 0;
            if (c->kind == BulletNodeKind::Action || c->kind == BulletNodeKind::ActionRef) {
                const BulletNode* target = c->kind == BulletNodeKind::Action ? c : c->target;
                if (!Enter(*c, target, depth + 1)) {
                    return false;
                }
                // A successful Enter has left the target's height in the map. An unresolved target
                // adds nothing.
                below = target ? height_[target] : 0;
            } else if (c->kind == BulletNodeKind::Repeat && c->body) {
                const BulletNode* target = c->body->kind == BulletNodeKind::Action ? c->body : c->body->target;
                // The repeat takes one frame and its action the next, hence two. An action whose
                // only command is a repeat of a plain wait has height 3: itself, the repeat and
                // the inner action.
                if (!Enter(*c->body, target, depth + 2)) {
                    return false;
                }
                below = target ? 1 + height_[target] : 0;
            }
            // Commands follow one another and do not stack, so the deepest one decides and not
            // their sum.
            height = std::max(height, 1 + below);
        }
        onPath_.erase(action);
        height_[action] = height;
        return true;
    }

    std::string_view text_;
    std::string name_;
    std::vector<size_t> newlines_;
    BulletPattern* pattern_ = nullptr;
    std::vector<BulletPatternError> errors_;
    bool cut_ = false; ///< elements past the nesting limit were left unread
    // Values are the nodes that references of each kind resolve to, after top-level nodes have
    // displaced inline ones.
    std::map<BulletNodeKind, std::map<std::string, BulletNode*>> labels_;
    // Has entries only for nodes that were put into labels_ at some point.
    std::map<const BulletNode*, bool> labelIsTopLevel_;
    // Non-const, since ResolveReferences writes the target into them.
    std::vector<BulletNode*> references_;
    std::vector<const BulletNode*> topLevel_;
    // The actions between the starting point and the one being entered, for finding loops.
    std::set<const BulletNode*> onPath_;
    std::map<const BulletNode*, int32_t> height_;
};

std::string BulletPattern::Result::Text(const BulletPatternError& e) const {
    return e.line > 0 ? file + ":" + std::to_string(e.line) + ": " + e.message : file + ": " + e.message;
}

// The text need only live until this returns: nodes and messages hold their own strings.
BulletPattern::Result BulletPattern::Parse(std::string_view text, const std::string& displayName) {
    return BulletPatternParser(text, displayName).Run();
}

BulletPattern::Result BulletPattern::Load(const std::filesystem::path& path, const std::string& displayName) {
    const std::string name = displayName.empty() ? path.string() : displayName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {nullptr, name, {{0, "cannot open the file"}}};
    }
    std::string text;
    char buffer[65536];
    // The last, short read sets the fail state but still delivers bytes, so gcount has to be asked
    // as well. A file of 70000 bytes comes as 65536 and then 4464; the next read delivers 0 and
    // ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        // Tested after each block, so an oversized file is given up at most one buffer past the
        // limit and is not read to its end.
        if (text.size() > kMaxFileBytes) {
            return {nullptr, name, {{0, "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes"}}};
        }
    }
    // Reaching the end sets eof and fail but not bad, so this singles out a real read error and
    // keeps a truncated text from being parsed.
    if (in.bad()) {
        return {nullptr, name, {{0, "cannot read the file"}}};
    }
    return Parse(text, name);
}

} // namespace platform
