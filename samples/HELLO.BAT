ECHO This is a sample batch file
