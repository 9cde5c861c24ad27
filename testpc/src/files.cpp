/*
 * Models a DOS drive C: in memory as one flat list of nodes, each pairing a full canonical path
 * with its contents and attributes; the tree exists only in the path strings. Calls that take a
 * path run it through Canonical first, while those that take a canonical argument compare it as
 * given, so callers must convert beforehand. Adding goes through Place, which creates missing
 * parents and reuses an existing node. Node order matters, because List reports entries in that
 * order.
 */
#include "testpc/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testpc {
namespace {

// Checks one path component against the 8.3 rule: a base of 1 to 8 characters and an extension of
// at most 3.
bool ValidNamePart(const std::string& part) {
    if (part == "." || part == "..") return true;
    size_t dot = part.find('.');
    std::string base = part.substr(0, dot);
    // The extension starts after the first dot, so a second dot ends up inside it: "A.B.C" gives
    // "B.C", which fits in three characters but is refused for its dot.
    std::string ext = dot == std::string::npos ? "" : part.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
    for (char c : part)
        if (c <= ' ' || std::string_view("\"*+,/:;<=>?[\\]|").find(c) != std::string_view::npos) return false;
    return true;
}

// Binary mode keeps the bytes exact, with no newline translation. Throws if the file cannot be
// opened.
std::vector<uint8_t> ReadHost(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read host file " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Turns a path into the form used as node key: upper case, backslashes, no drive, no trailing
// backslash except for the root itself. With currentDir "\GAMES", "../dos/edit.com" becomes
// "\GAMES\..\DOS\EDIT.COM", ".." drops GAMES, and the result is "\DOS\EDIT.COM". Returns nullopt
// for another drive, a bad name or a climb above the root.
std::optional<std::string> FileSystem::Canonical(const std::string& path, const std::string& currentDir) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    for (char& c : p) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (p.size() >= 2 && p[1] == ':') {
        if (p[0] != 'C') return std::nullopt;
        p = p.substr(2);
    }
    // A path without a leading backslash is relative, even after a drive, as in "C:FOO".
    // currentDir is joined after the upper-casing, so it must already be canonical.
    if (p.empty() || p[0] != '\\') p = (currentDir == "\\" ? std::string("\\") : currentDir + "\\") + p;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < p.size()) {
        size_t j = p.find('\\', i);
        if (j == std::string::npos) j = p.size();
        std::string part = p.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
            continue;
        }
        if (!ValidNamePart(part)) return std::nullopt;
        // "README." and "README" name the same file, so the bare trailing dot is dropped to give
        // both one key.
        if (part.back() == '.') part.pop_back();
        parts.push_back(part);
    }
    std::string out;
    for (auto& part : parts) out += "\\" + part;
    return out.empty() ? "\\" : out;
}

FileSystem::Node* FileSystem::FindNode(const std::string& canonical) {
    for (auto& n : nodes_)
        if (n.canonical == canonical) return &n;
    return nullptr;
}

const FileSystem::Node* FileSystem::FindNode(const std::string& canonical) const {
    for (auto& n : nodes_)
        if (n.canonical == canonical) return &n;
    return nullptr;
}

// Recurses to the topmost missing directory before appending, so parents enter the list ahead of
// their children. A slash at position 0 means the parent is the root, which needs no node.
void FileSystem::EnsureParents(const std::string& canonical) {
    size_t slash = canonical.rfind('\\');
    if (slash == 0 || slash == std::string::npos) return;
    std::string parent = canonical.substr(0, slash);
    if (FindNode(parent)) return;
    EnsureParents(parent);
    Node n{parent, {}};
    n.entry.attributes = attr::kDirectory;
    nodes_.push_back(n);
}

// The root is refused here because it cannot be added or altered as a node.
static std::string MustCanonical(const std::string& path) {
    auto c = FileSystem::Canonical(path);
    if (!c || *c == "\\") throw std::invalid_argument("not a DOS 8.3 path: " + path);
    return *c;
}

FileSystem::Node& FileSystem::Place(const std::string& path) {
    std::string c = MustCanonical(path);
    EnsureParents(c);
    if (Node* n = FindNode(c)) return *n;
    nodes_.push_back({c, {}});
    return nodes_.back();
}

// Adding to an existing path overwrites its data and attributes in place, so the file keeps its
// position in listings.
void FileSystem::AddFile(const std::string& path, const std::vector<uint8_t>& data, uint8_t attributes) {
    Node& n = Place(path);
    n.entry.data = data;
    n.entry.attributes = attributes;
}

void FileSystem::AddFile(const std::string& path, const std::string& text, uint8_t attributes) {
    AddFile(path, std::vector<uint8_t>(text.begin(), text.end()), attributes);
}

void FileSystem::AddHostFile(const std::string& path, const std::filesystem::path& hostFile, uint8_t attributes) {
    AddFile(path, ReadHost(hostFile), attributes);
}

// Copies a host folder recursively. Host names must satisfy the 8.3 rule, otherwise MustCanonical
// throws and the entries added so far remain.
void FileSystem::AddHostFolder(const std::filesystem::path& hostFolder, const std::string& dosDir) {
    std::string base = dosDir == "\\" || dosDir.empty() ? "" : MustCanonical(dosDir);
    if (!base.empty()) AddDirectory(base);
    std::vector<std::filesystem::directory_entry> entries(std::filesystem::directory_iterator(hostFolder), {});
    // Directory iteration order is unspecified, so sorting by name makes the node order, and with
    // it List, repeatable.
    std::sort(entries.begin(), entries.end(),
              [](auto& a, auto& b) { return a.path().filename() < b.path().filename(); });
    for (auto& e : entries) {
        std::string name = base + "\\" + e.path().filename().string();
        if (e.is_directory())
            AddHostFolder(e.path(), name);
        else if (e.is_regular_file())
            AddHostFile(name, e.path());
    }
}

void FileSystem::AddDirectory(const std::string& path, uint8_t attributes) {
    Node& n = Place(path);
    n.entry.data.clear();
    n.entry.attributes = uint8_t(attributes | attr::kDirectory);
}

void FileSystem::SetVolumeLabel(const std::string& label) {
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it)
        if (it->entry.attributes & attr::kVolume) {
            // Erasing invalidates the iterator, so the loop must stop here.
            nodes_.erase(it);
            break;
        }
    std::string name = label.substr(0, 11);
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Labels are stored in name-and-extension form: "TESTVOLUME1" becomes "TESTVOLU.ME1". The node
    // is built directly, bypassing Canonical, so a label may contain spaces.
    if (name.size() > 8) name = name.substr(0, 8) + "." + name.substr(8);
    Node n{"\\" + name, {}};
    n.entry.attributes = attr::kVolume;
    // Goes to the front so that a root listing reports the label first.
    nodes_.insert(nodes_.begin(), n);
}

// Replaces the whole attribute byte, so a directory stays one only if the caller includes
// attr::kDirectory.
void FileSystem::SetAttributes(const std::string& path, uint8_t attributes) {
    Node* n = FindNode(MustCanonical(path));
    if (!n) throw std::invalid_argument("no such file: " + path);
    n->entry.attributes = attributes;
}

bool FileSystem::Exists(const std::string& path) const {
    auto c = Canonical(path);
    return c && (*c == "\\" || FindNode(*c));
}

// Directories and volume labels yield nullopt, whereas an empty file yields an empty vector.
std::optional<std::vector<uint8_t>> FileSystem::Read(const std::string& path) const {
    auto c = Canonical(path);
    if (!c) return std::nullopt;
    const Node* n = FindNode(*c);
    if (!n || (n->entry.attributes & (attr::kDirectory | attr::kVolume))) return std::nullopt;
    return n->entry.data;
}

std::optional<std::string> FileSystem::ReadText(const std::string& path) const {
    auto d = Read(path);
    if (!d) return std::nullopt;
    return std::string(d->begin(), d->end());
}

std::optional<uint8_t> FileSystem::Attributes(const std::string& path) const {
    auto c = Canonical(path);
    if (!c) return std::nullopt;
    const Node* n = FindNode(*c);
    if (!n) return std::nullopt;
    return n->entry.attributes;
}

FileEntry* FileSystem::Find(const std::string& canonical) {
    Node* n = FindNode(canonical);
    return n ? &n->entry : nullptr;
}

// Removes only the node with this exact path; nodes beneath a directory are left in the list.
bool FileSystem::Remove(const std::string& canonical) {
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it)
        if (it->canonical == canonical) {
            nodes_.erase(it);
            return true;
        }
    return false;
}

bool FileSystem::IsDirectory(const std::string& canonical) const {
    if (canonical == "\\") return true;
    const Node* n = FindNode(canonical);
    return n && (n->entry.attributes & attr::kDirectory);
}

// Returns the direct children with names relative to the directory. The pointers refer to the
// stored entries, so writing through them changes the file system.
std::vector<std::pair<std::string, FileEntry*>> FileSystem::List(const std::string& canonicalDir) {
    std::vector<std::pair<std::string, FileEntry*>> out;
    // The closing backslash keeps "\DOS" from matching "\DOSX". "\DOS\SUB\A.TXT" does match, but
    // its remainder "SUB\A.TXT" still holds a backslash, so it is skipped as a deeper level.
    std::string prefix = canonicalDir == "\\" ? "\\" : canonicalDir + "\\";
    for (auto& n : nodes_) {
        if (n.canonical.size() <= prefix.size() || n.canonical.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = n.canonical.substr(prefix.size());
        if (rest.find('\\') != std::string::npos) continue;
        out.emplace_back(rest, &n.entry);
    }
    return out;
}

}  // namespace testpc
