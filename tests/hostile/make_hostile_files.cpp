// Writes the hostile files and the good pictures into a folder, one file
// each under its DOS name: seeds for the fuzzer, or files to look at.
//   make_hostile_files FOLDER
#include <cstdio>
#include <fstream>
#include <iostream>

#include "hostile_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_hostile_files FOLDER\n";
        return 2;
    }
    std::vector<hostile::HostileFile> files = hostile::HostileFiles();
    for (hostile::HostileFile& good : hostile::GoodPictures()) files.push_back(std::move(good));
    for (const hostile::HostileFile& f : files) {
        std::string path = std::string(argv[1]) + "/" + f.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        if (!out) {
            std::cerr << "make_hostile_files: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
