// Builds a data set (key file, archives, talk tables, override folder, ini aliases) from the
// sources described by SRC/dataset.json.
//
// Layout of a built set, relative to the output folder (the game's folder, "hd0:"):
//   Tessel.key                 the key file
//   data/NAME.bif              archives on the hard disk (location "hd0"), named "data\NAME.bif"
//   cdN/data/NAME.bif          archives on disc N (location "cdN", N = 1 to 7); the ini's alias
//                              "CDN:" points at .\cdN\ ; compressed archives live only here
//   override/FILE.EXT          loose resources that replace packed ones
//   dialog.tlk                 the talk tables named in the manifest
//   Tavrel.ini                 [Alias] HD0: and CD1: ... CDn:, then the manifest's extra ini text
//   Keymap.ini                 the manifest's "keymap" text, when it names one
//   Language.txt               the manifest's "language" text (the character viewer's words)
//   portraits/NAME.bmp         the manifest's "portraits": generated pictures outside the archives
//   characters/NAME.CHR        character export files from the recipes of "characterFiles"
//   NAME                       the manifest's "scripts": text files (the game's start and end
//                              scripts) copied under their own names
//   tkpack.lst                 the files this tool wrote, so that a rebuild can remove stale ones
//
// Rule tables: an archive's "tableFolder" names a folder of the sources whose every file is a
// 2DA table (NAME.2da, type 1012) or an identifier list (NAME.ids, type 1008); each is read and
// written again through the tkdata writers (CTableSource), so a malformed source is refused.
// Characters: an archive's "characters" ({"folder": ..., "figures": ...}) packs the creature files
// of the folder's character recipes, their items and their figures' images (CCharacterSet).
// Talk tables: "source" is one JSON file or a list of them, read as one list of entries; an entry's
// "id" defaults to the one after the entry before it, ids rise, and the references between two
// entries are written as empty entries, so a source can name sparse references.
//
// Everything is assembled in memory first and written only when the whole set is valid; each file
// is written through a temporary file and a rename. The same sources always give the same bytes.
// Source paths must be plain relative paths inside the source folder; output names are made from
// checked resource names, so nothing is read or written outside the two folders.
#pragma once

#include "PlTypes.h"

#include <map>
#include <string>
#include <vector>

class CDataSetBuilder {
public:
    static constexpr const char* MANIFEST_NAME = "dataset.json";
    static constexpr const char* KEY_FILE_NAME = "Tessel.key";
    static constexpr const char* INI_FILE_NAME = "Tavrel.ini";
    static constexpr const char* KEYMAP_FILE_NAME = "Keymap.ini"; // from the manifest's "keymap"
    static constexpr const char* RECORD_FILE_NAME = "tkpack.lst";
    static constexpr const char* ARCHIVE_FOLDER = "data";
    static constexpr const char* OVERRIDE_FOLDER = "override";
    static constexpr const char* LANGUAGE_FILE_NAME = "Language.txt"; // from the manifest's "language"
    static constexpr const char* PORTRAIT_FOLDER = "portraits"; // the manifest's "portraits"
    static constexpr const char* CHARACTER_FOLDER = "characters"; // the manifest's "characterFiles"
    static constexpr const char* SOUND_SET_FOLDER = "sounds"; // the manifest's "soundSets"
    static constexpr const char* PLAYER_SCRIPT_FOLDER = "scripts"; // the manifest's "playerScripts"

    // Reads the sources and builds every output file in memory (nothing is written).
    BOOL Assemble(const std::string& sSourceDir, std::string& sError);

    // Writes what Assemble built into sOutDir (created when missing), removing files that an
    // earlier build listed in its record and this one no longer makes.
    BOOL WriteTo(const std::string& sOutDir, std::string& sError) const;

    // The output files, by path relative to the output folder ('/'-separated), in name order.
    const std::map<std::string, std::vector<BYTE>>& GetOutputs() const { return m_mapOutputs; }

private:
    std::map<std::string, std::vector<BYTE>> m_mapOutputs;
};

// Builds the data set of sSourceDir into sOutDir. FALSE with a one-line reason in sError.
BOOL BuildDataSet(const std::string& sSourceDir, const std::string& sOutDir, std::string& sError);
