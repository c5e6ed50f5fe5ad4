# Holds a pseudo-terminal whose far end never reads, a machine that has stopped taking data;
# writes the name of its device file to argv[1] and waits until it is killed.
import os, sys, time, tty
master, slave = os.openpty()
tty.setraw(master)
tty.setraw(slave)
name = os.ttyname(slave)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(name)
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    time.sleep(60)
