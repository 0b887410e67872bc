/*
 * Supplies what SavedFile does alike on every backend: the error text, the holding of the name,
 * and the writing of a whole string in one call.
 */
#include "SavedFile.h"

#include "languages/Translation.h"

#include <stdexcept>

namespace platform {
using languages::Fill;
using languages::Tr;


void SavedFile::fail(const std::string& reason) const {
  throw std::runtime_error(Fill(Tr("Cannot create %1$s \"%2$s\": %3$s"), {Tr(kind_.c_str()), fileName_, reason}));
}

void SavedFile::claim(Claim claim) {
  if (claim != Claim::Reserve) return;
  try {
    reservation_ = NameReservation(fileName_);
  } catch (const NameTakenError& error) {
    // Thrown here rather than through fail, which would turn it into a plain runtime_error and
    // hide the taken name from callers that catch it.
    throw NameTakenError(Fill(Tr("Cannot create %1$s \"%2$s\": %3$s"), {Tr(kind_.c_str()), fileName_, error.what()}));
  } catch (const std::exception& error) {
    fail(error.what());
  }
}

void WriteFileAtomically(const std::string& fileName, const std::string& bytes, const std::string& kind) {
  SavedFile file(fileName, kind);
  file.write(bytes.data(), bytes.size());
  file.commit();
}

}  // namespace platform
