#include "services/account/SqlDatabase.h"

namespace vexmoor::account {

std::unique_ptr<SqlDatabase> OpenPostgres(const std::string&, int) {
    throw DatabaseError("PostgreSQL is not available yet");
}

}  // namespace vexmoor::account
