// Temporary stand-ins for library functions whose real code has not landed yet, one block
// per module. They are ordinary definitions, never weak: whoever lands the real module
// deletes its block here and in STANDINS.H in the same commit, and a block deleted
// without its real code fails the link on the missing function.
#include "STANDINS.H"
