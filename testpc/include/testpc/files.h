// The test PC's disk: an in-memory tree of files with DOS attributes on drive C:.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testpc {

namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace attr

struct FileEntry {
    std::vector<uint8_t> data;
    uint8_t attributes = attr::kArchive;
    uint16_t time = 0x6000;  // 12:00:00 in DOS packed form
    uint16_t date = 0x5A21;  // 1 Jan 2025 in DOS packed form
};

// Paths are DOS paths ("C:\\DOCS\\A.TXT", "\\A.TXT" or "A.TXT" from the root);
// case does not matter, '/' is accepted for '\\'. Names must be 8.3.
class FileSystem {
public:
    // Adds or replaces a file; parent directories are created as needed.
    void AddFile(const std::string& path, const std::vector<uint8_t>& data,
                 uint8_t attributes = attr::kArchive);
    void AddFile(const std::string& path, const std::string& text, uint8_t attributes = attr::kArchive);
    // Copies a host file in under the given DOS path.
    void AddHostFile(const std::string& path, const std::filesystem::path& hostFile,
                     uint8_t attributes = attr::kArchive);
    // Copies every file of a host folder (recursively) under the DOS directory dosDir
    // ("\\" for the root); host names are upper-cased and must fit 8.3.
    void AddHostFolder(const std::filesystem::path& hostFolder, const std::string& dosDir = "\\");
    void AddDirectory(const std::string& path, uint8_t attributes = attr::kDirectory);
    void SetVolumeLabel(const std::string& label);  // a root entry with attribute 08h
    void SetAttributes(const std::string& path, uint8_t attributes);

    bool Exists(const std::string& path) const;
    // The file's current contents (as the guest left them); nullopt when absent or a directory.
    std::optional<std::vector<uint8_t>> Read(const std::string& path) const;
    std::optional<std::string> ReadText(const std::string& path) const;
    std::optional<uint8_t> Attributes(const std::string& path) const;

    // --- used by the DOS model ---
    // Canonical form "\\DIR\\NAME.EXT" (upper case), or nullopt for a malformed path.
    static std::optional<std::string> Canonical(const std::string& path, const std::string& currentDir = "\\");
    FileEntry* Find(const std::string& canonical);
    bool Remove(const std::string& canonical);
    // Entries directly inside a canonical directory, in insertion order: (name, entry).
    std::vector<std::pair<std::string, FileEntry*>> List(const std::string& canonicalDir);
    bool IsDirectory(const std::string& canonical) const;

private:
    struct Node {
        std::string canonical;
        FileEntry entry;
    };
    std::vector<Node> nodes_;  // insertion order is directory order
    Node* FindNode(const std::string& canonical);
    const Node* FindNode(const std::string& canonical) const;
    void EnsureParents(const std::string& canonical);
    Node& Place(const std::string& path);  // the node of a new or replaced entry, its parents made
};

}  // namespace testpc
