// Placeholder translation unit; the toolbox's sources grow here.
namespace vornu {}
