// Reads an effect file, section by section, into an ExtendParticleDataManager. It stops at the
// first read past the end or count that the remaining bytes cannot hold, and logs the file, the
// section and the entry; the manager is then incomplete and the caller throws it away.
#pragma once

#include <string>

#include "game/particle/ExtendParticleDataManager.h"

class InputStream;

class ParticleFileLoader {
  public:
    // Nested emitters deeper than this are refused, so that a hostile file cannot exhaust the
    // stack.
    static constexpr int kMaxEmitterDepth = 64;

    ParticleFileLoader(InputStream& in, ExtendParticleDataManager& manager, std::string fileName);
    bool load();

  private:
    bool readHeader();
    bool readPacks();
    bool readTree();
    bool readEmitterList(std::map<std::string, ParticleEmitterEditorData>& into,
                         const std::string& parentPath, int depth);
    bool readRecords();
    void readRecord(ExtendParticleData& record);
    bool readEvents(std::vector<EventData>& into);
    bool readZones();
    bool readGrids();
    bool readAnimations();
    bool readPaths();
    bool readPathPoint(PathPointData& point);

    // A count read just now: true when it fits the remaining bytes at `minBytesEach` per entry.
    bool countFits(int64_t count, size_t minBytesEach, const char* what);
    // Logs the first failure (the section, `what` went wrong) and returns false.
    bool fail(const std::string& what);
    // True while nothing went wrong; logs a read past the end otherwise.
    bool ok(const char* what);

    InputStream& in;
    ExtendParticleDataManager& manager;
    std::string fileName;
    const char* section = "header";
    int version = 0;
    bool failed = false;
};
