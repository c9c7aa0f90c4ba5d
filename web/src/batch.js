// The inventory file panel (in work).
export class BatchPanel {
  constructor() {
    document.querySelector('.batch').hidden = true;
  }
}
