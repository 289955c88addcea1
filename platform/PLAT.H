// The thin layer between the programs and the operating system.
#pragma once
